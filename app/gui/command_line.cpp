// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace quendle {

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("A note sheet for solving Sudoku puzzles by hand."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A .sudoku sheet to open."),
                                 QStringLiteral("[file]"));
}

}  // namespace

void answer_help_or_version(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describe(parser);
    parser.parse(arguments);  // errors wait until Qt has taken its own options
    for (const char *option : {"help", "help-all", "version"})
        if (parser.isSet(QString::fromLatin1(option))) {
            // A core application, which needs no display, names the program.
            QCoreApplication core(argc, argv);
            QCommandLineParser answer;
            describe(answer);
            answer.process(core);  // prints and exits
        }
}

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
    return files.value(0);
}

}  // namespace quendle
