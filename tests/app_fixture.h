// SPDX-License-Identifier: GPL-3.0-or-later
// A shown main window with its application, and real mouse sequences for
// the board, for tests on the offscreen platform.
#pragma once

#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "files/sheet_file.h"
#include "sheet_text.h"
#include "sudoku_app.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

// A widget as it is drawn now.
inline QImage look_of(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How the board widget draws a sheet.
inline QImage picture_of(const quendle::Sheet &sheet)
{
    quendle::BoardView view;
    view.show_picture(quendle::redraw(sheet));
    return look_of(&view);
}

// Writes a sheet to a .sudoku file, as the program saves it.
inline bool write_sheet_file(const QString &path, const quendle::Sheet &sheet)
{
    QFile file(path);
    const QByteArray bytes = QByteArray::fromStdString(quendle::write_sheet(sheet.board, sheet.candidates));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct AppFixture {
    QMainWindow root;
    quendle::SudokuApp app{&root};

    AppFixture()
    {
        root.resize(root.sizeHint());  // the natural size, whatever the screen
        root.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&root);
    }

    // Starts from the numbers and marks a sheet_text() names, loaded from a
    // file as a user would (a number can have marks under it only that way).
    void start_with(const QString &text)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("start.sudoku");
        QVERIFY(write_sheet_file(path, sheet_from_text(text)));
        QVERIFY(app.load_from(path));
        QCOMPARE(sheet_text(app.sheet()), text);
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *board = app.canvas;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), board->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(board, &event);
    }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }

    // What an X server's double click becomes in Qt: press, release, double
    // press, release.
    void double_click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        click(at, button);
        mouse(QEvent::MouseButtonDblClick, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }

    // A key press for the main window. A closed dialog leaves no window
    // active; the window gets the keyboard back first, as a window manager
    // would give it.
    void key(QKeyCombination combination)
    {
        if (!root.isActiveWindow()) {
            root.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&root));
        }
        QTest::keyClick(&root, combination.key(), combination.keyboardModifiers());
    }

    // The centre of mark slot n in cell (r, c).
    static QPoint slot(int r, int c, int n)
    {
        const quendle::Point p = quendle::slot_centre(r, c, n);
        return QPoint(p.x, p.y);
    }
};
