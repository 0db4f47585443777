// SPDX-License-Identifier: GPL-3.0-or-later
// The steps that the window's tables of a sheet's rules share.
#pragma once

#include "app_fixture.h"
#include "modal_answerer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// What the shared steps work on: the clipboard holds a puzzle of one
// number (a 2 in row 2, column 2) for "paste", and a plain white picture
// is saved in `dir` for "read"; returns the picture's path, empty when it
// could not be saved.
inline QString ready_for_shared_steps(const QTemporaryDir &dir)
{
    QGuiApplication::clipboard()->setText(QString(81, '.').replace(10, 1, "2"));
    const QString picture = dir.filePath("picture.png");
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image.save(picture) ? picture : QString();
}

// Runs one step of a table's row on the window, when it is one of these:
//   d ROW COL SLOT, c ROW COL SLOT: a double or a single click in that slot;
//   paste: the clipboard pasted; read: `picture` read onto the board;
//   clear: the sheet cleared, answered yes; load: `file` loaded;
//   u, r: undo and redo.
// Returns false, having done nothing, for any other step; a step that
// fails is recorded as the test's failure.
inline bool run_shared_step(AppFixture &f, const QStringList &w, const QString &picture, const QString &file)
{
    const auto n = [&](int i) { return w[i].toInt(); };
    if (w[0] == "d") {
        f.double_click(AppFixture::slot(n(1), n(2), n(3)));
    } else if (w[0] == "c") {
        f.click(AppFixture::slot(n(1), n(2), n(3)));
    } else if (w[0] == "paste") {
        f.app.paste_puzzle();
    } else if (w[0] == "read") {
        if (!f.app.read_image_from(picture))
            QTest::qFail(qPrintable("the picture was not read: " + picture), __FILE__, __LINE__);
    } else if (w[0] == "clear") {
        ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Yes)});
        f.app.clear_all();
    } else if (w[0] == "load") {
        if (!f.app.load_from(file))
            QTest::qFail(qPrintable("the file was not loaded: " + file), __FILE__, __LINE__);
    } else if (w[0] == "u") {
        f.app.undo();
    } else if (w[0] == "r") {
        f.app.redo();
    } else {
        return false;
    }
    return true;
}
