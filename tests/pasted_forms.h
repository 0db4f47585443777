// SPDX-License-Identifier: GPL-3.0-or-later
// One position written in each form the paste reads, for the tests of the
// readers and of the paste on the real program.
#pragma once

#include "sheet/sheet.h"
#include "sheet_text.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace pasted_forms {

// What one cell holds: a number, marks or nothing.
struct Entry {
    int number = 0;
    QString marks;
};

// The position as a grid: `cell` writes each entry, `frame` the line between
// bands (none when empty), each row between `open` and `close`, entries and
// boxes joined by `join` and `box`.
inline QString grid(const quendle::Sheet &sheet, const std::function<QString(const Entry &)> &cell,
                    const QString &open, const QString &join, const QString &box, const QString &close,
                    const QString &frame, const QString &end_of_line = "\n")
{
    QString text;
    for (int r = 0; r < quendle::SIZE; ++r) {
        if ((r == 3 || r == 6) && !frame.isEmpty())
            text += frame + end_of_line;
        text += open;
        for (int c = 0; c < quendle::SIZE; ++c) {
            Entry e{sheet.board[r][c], {}};
            for (int m : sheet.candidates[r][c])
                e.marks += QString::number(m);
            text += (c == 0 ? "" : c % 3 == 0 ? box : join) + cell(e);
        }
        text += close + end_of_line;
    }
    return text;
}

// An entry as the pencilmark grid writes it.
inline QString classic(const Entry &e)
{
    if (e.number)
        return QString::number(e.number);
    return e.marks.isEmpty() ? "." : e.marks.size() == 1 ? "{" + e.marks + "}" : e.marks;
}

// The position (no cell with both a number and marks) in each form, named;
// the 729 characters make every number a mark of its own.
inline QList<QPair<QString, QString>> forms_of(const QString &position)
{
    const quendle::Sheet sheet = sheet_from_text(position);
    QList<QPair<QString, QString>> forms;

    const auto stars = [&](const QString &end_of_line, const QString &corner = "*") {
        const QString edge = corner + QString(59, '-') + corner;
        return edge + end_of_line
               + grid(sheet, classic, "| ", " ", " | ", " |",
                      "|-------------------+-------------------+-------------------|", end_of_line)
               + edge + end_of_line;
    };
    forms.append({"* corners, spaces collapsed", stars("\n")});

    // The givens, the position, then its pencilmark grid.
    const auto number = [](const Entry &e) { return e.number ? QString::number(e.number) : QString("."); };
    const QString small_edge = "*-----------*\r\n";
    const QString givens =
        small_edge + grid(sheet, number, "|", "", "|", "|", "|---+---+---|", "\r\n") + small_edge;
    forms.append({"three grids, CRLF", givens + "\r\n" + givens + "\r\n" + stars("\r\n")});
    // As a forum post carries them: the first two touching, a line of one
    // space before the last, whose frame has no corners.
    QString touching = givens + givens + " \r\n" + stars("\r\n", "|");
    forms.append({"three grids touching, CRLF", touching});
    forms.append({"three grids touching, LF", touching.replace("\r\n", "\n")});
    forms.append({"three grids touching each other", givens + givens + stars("\r\n")});

    const auto bracketed = [](QChar open, QChar close) {
        return [open, close](const Entry &e) {
            return e.number ? QString::number(e.number) : e.marks.isEmpty() ? "." : open + e.marks + close;
        };
    };
    forms.append({"marks in braces, {3} a mark", grid(sheet, bracketed('{', '}'), "", " ", " ", "", "")});
    forms.append({"marks in parentheses, entries touching",
                  grid(sheet, bracketed('(', ')'), "", "", "|", "", "---+---+---")});

    const auto field = [](const Entry &e) { return e.number || !e.marks.isEmpty() ? classic(e) : QString(); };
    forms.append({"spreadsheet rows", grid(sheet, field, "", "\t", "\t", "", "", "\r\n")});

    const auto candidates = [](QChar absent) {
        return [absent](const Entry &e) {
            QString cell(9, absent);
            for (QChar m : e.number ? QString::number(e.number) : e.marks)
                cell[m.digitValue() - 1] = m;
            return cell;
        };
    };
    forms.append({"729 characters with .", grid(sheet, candidates('.'), "", "", "", "", "", "")});
    forms.append({"729 characters with 0, a cell a word", grid(sheet, candidates('0'), "", " ", " ", "", "", "\n")});
    // Wrapped as a mail program or a narrow column wraps one long line: at
    // any place, with a space before the break or none.
    const QString run = grid(sheet, candidates('.'), "", "", "", "", "", "");
    QString wrapped, flowed;
    for (int at = 0; at < run.size(); at += 70)
        wrapped += run.mid(at, 70) + "\n";
    for (int at = 0; at < run.size(); at += 64)
        flowed += run.mid(at, 64) + " \r\n";
    forms.append({"729 characters wrapped at 70", wrapped});
    forms.append({"729 characters wrapped at 64, a space before each break", flowed});
    return forms;
}

// The position as the 729 characters read it: every number a mark.
inline QString as_marks_alone(const QString &position)
{
    quendle::Sheet sheet = sheet_from_text(position);
    for (int r = 0; r < quendle::SIZE; ++r)
        for (int c = 0; c < quendle::SIZE; ++c)
            if (sheet.board[r][c]) {
                sheet.candidates[r][c] = {sheet.board[r][c]};
                sheet.board[r][c] = 0;
            }
    return sheet_text(sheet);
}

}  // namespace pasted_forms
