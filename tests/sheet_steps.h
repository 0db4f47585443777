// SPDX-License-Identifier: GPL-3.0-or-later
// The steps that the window's tables of a sheet's rules share.
#pragma once

#include "app_fixture.h"
#include "modal_answerer.h"

#include <QMessageBox>
#include <QStringList>
#include <QtTest>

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
