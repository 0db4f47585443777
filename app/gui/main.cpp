// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"
#include "deferred_icon_style.h"
#include "screen_fit.h"
#include "error_boundary.h"
#include "first_paint.h"
#include "sudoku_app.h"
#include "translations.h"
#include "utf8_locale.h"

#include <QIcon>
#include <QMainWindow>
#include <QUndoStack>

int main(int argc, char *argv[])
{
    quendle::use_utf8_characters();
    QCoreApplication::setApplicationName(QStringLiteral("quendle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDLE_VERSION));
    quendle::answer_help_or_version(argc, argv);

    quendle::GuardedApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quendle.Quendle"));
    const QString file = quendle::sheet_file_argument(app);
    quendle::install_qt_translations(app);
    quendle::defer_style_icons(app);

    QMainWindow root;
    quendle::SudokuApp sudoku(&root);
    quendle::open_to_fit_screen(&root);
    root.show();
    // Once the window shows its first picture: the icon (which loads the SVG
    // engine) and the sheet named on the command line, opened as the load
    // command opens it, with nothing to undo before it.
    quendle::after_first_paint(&root, [&] {
        root.setWindowIcon(QIcon(QStringLiteral(":/quendle.svg")));
        if (!file.isEmpty())
            quendle::guarded("open_file", [&] {
                if (sudoku.open_file(file))
                    sudoku.history->clear();
            });
    });
    return app.exec();
}
