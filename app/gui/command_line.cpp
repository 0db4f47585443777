// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "cell_features.h"
#include "picture_reading.h"
#include "text/pencilmark_grid.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace quendle {

namespace {

// Sets up every parser in this code, so that the early look at the arguments, the help text and
// the strict parse at the end know the same options. One added to a single parser alone would be
// unknown to the others, and process() ends the program on an unknown option.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("A note sheet for solving Sudoku puzzles by hand."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A .sudoku sheet to open, or a photo or screenshot of a puzzle to read."),
                                 QStringLiteral("[file]"));
    parser.addOption(QCommandLineOption(
        QStringLiteral("read-image"),
        QStringLiteral("Print the puzzle read from a photo or screenshot as 81 characters (a digit or '.'), then, "
                       "when some cells are doubtful, a line naming them (r3c5 r7c1); no window opens. Exit status "
                       "1, with the reason, when no puzzle is found."),
        QStringLiteral("file")));
    // A plain flag, while read-image takes the argument after it as its value, whatever that is;
    // the order of the two therefore matters when they are read back.
    parser.addOption(QCommandLineOption(
        QStringLiteral("marks"),
        QStringLiteral("With --read-image (--read-image --marks FILE): print instead the whole position read, its "
                       "numbers and candidate marks, as the pencilmark grid that Ctrl+Shift+C copies ({3} for a "
                       "single mark), then the line of doubtful cells, those whose marks are doubtful among them.")));
}

// quendle --read-image [--marks] FILE: the reading printed, and the
// program ends; no window opens.
[[noreturn]] void print_reading(const char *program, const QString &path, bool marks)
{
    const PictureReading picture = read_picture_file(path);
    if (!picture.read) {
        std::fprintf(stderr, "%s: %s: %s\n", program, qPrintable(path), picture.why_not.toUtf8().constData());
        std::exit(1);
    }
    const Doubts doubts = marks ? Doubts::NumbersAndMarks : Doubts::Numbers;
    if (marks) {
        const SheetGrids position = position_of(picture.reading);
        std::printf("%s", pencilmark_grid(position.board, position.candidates).c_str());
    } else {
        std::printf("%s\n", vision::reading_text(picture.reading).c_str());
    }
    if (const QString doubtful = doubtful_cells_notation(picture.reading, doubts); !doubtful.isEmpty())
        std::printf("%s\n", qPrintable(doubtful));
    vision::write_cell_features(picture.reading, path.toStdString());
    // exit() flushes what printf has buffered but does not unwind the stack, so the caller's
    // QCoreApplication is never destroyed.
    std::exit(0);
}

}  // namespace

// Call it before the program makes its application object: it may build a QCoreApplication of its
// own, and Qt allows one at a time. It returns only when none of these options is given, with argc
// and argv untouched.
void answer_help_or_version(int argc, char *argv[])
{
    QStringList arguments;
    // The program's name stays in front, since parse() skips the first entry.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describe(parser);
    parser.parse(arguments);  // errors wait until Qt has taken its own options
    if (parser.isSet(QStringLiteral("read-image"))) {
        QCoreApplication core(argc, argv);
        // "--read-image --marks FILE" gives --read-image the value "--marks".
        QString path = parser.value(QStringLiteral("read-image"));
        // "--marks --read-image a.png" sets the flag and gives the path a.png; "--read-image
        // --marks a.png" leaves the flag unset, the path "--marks" and a.png as the first
        // positional argument.
        const bool marks = parser.isSet(QStringLiteral("marks")) || path == QStringLiteral("--marks");
        if (path == QStringLiteral("--marks"))
            path = parser.positionalArguments().value(0);
        print_reading(argv[0], path, marks);
    }
    for (const char *option : {"help", "help-all", "version"})
        if (parser.isSet(QString::fromLatin1(option))) {
            // A core application, which needs no display, names the program.
            QCoreApplication core(argc, argv);
            QCommandLineParser answer;
            describe(answer);
            answer.process(core);  // prints and exits
        }
}

// Needs the application already built, so that Qt has removed its own options from the arguments
// before process() rejects unknown ones.
QString sheet_file_argument(const QCoreApplication &app)
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: only one sheet file can be opened\n",
                     qPrintable(QCoreApplication::applicationName()));
        std::exit(1);
    }
    // Without a file, value(0) yields an empty string rather than failing.
    return files.value(0);
}

}  // namespace quendle
