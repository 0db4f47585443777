// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up: the least a Qt 6 program with a main window and
// one Japanese menu caption does before its window is mapped. An empty
// window draws no text, and the first text costs about half a start-up
// again, so it would be no fair floor.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.menuBar()->addMenu(QStringLiteral("ファイル"));
    window.show();
    return app.exec();
}
