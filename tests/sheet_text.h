// SPDX-License-Identifier: GPL-3.0-or-later
// A short text for a sheet's numbers and marks, for readable test tables:
// "(2,3)=5 (0,0){1,5}" lists the filled cells and then the marked ones,
// row by row; an empty sheet is "".
#pragma once

#include "sheet/sheet.h"

#include <QString>
#include <QStringList>

inline QString sheet_text(const quendle::Board &board, const quendle::Candidates &candidates)
{
    QStringList parts;
    for (int r = 0; r < quendle::SIZE; ++r)
        for (int c = 0; c < quendle::SIZE; ++c)
            if (board[r][c])
                parts << QStringLiteral("(%1,%2)=%3").arg(r).arg(c).arg(board[r][c]);
    for (int r = 0; r < quendle::SIZE; ++r)
        for (int c = 0; c < quendle::SIZE; ++c)
            if (!candidates[r][c].empty()) {
                QStringList marks;
                for (int m : candidates[r][c])
                    marks << QString::number(m);
                parts << QStringLiteral("(%1,%2){%3}").arg(r).arg(c).arg(marks.join(','));
            }
    return parts.join(' ');
}

// The other way round: the numbers and marks a sheet_text() names.
inline quendle::Sheet sheet_from_text(const QString &text)
{
    quendle::Sheet sheet;
    for (const QString &part : text.split(' ', Qt::SkipEmptyParts)) {
        const int r = part.mid(1, 1).toInt();
        const int c = part.mid(3, 1).toInt();
        if (part[5] == '=')
            sheet.board[r][c] = part.mid(6).toInt();
        else
            for (const QString &m : part.mid(6, part.size() - 7).split(','))
                sheet.candidates[r][c].insert(m.toInt());
    }
    return sheet;
}

inline QString sheet_text(const quendle::Sheet &sheet)
{
    return sheet_text(sheet.board, sheet.candidates);
}

// A sheet's colours in the same way: "(0,0)#1" a cell's colour, "(1,2)4#2"
// the colour of mark 4 in a cell; "" for none.
inline QString colours_text(const quendle::Colouring &colours)
{
    QStringList parts;
    for (int r = 0; r < quendle::SIZE; ++r)
        for (int c = 0; c < quendle::SIZE; ++c) {
            if (colours.cells[r][c])
                parts << QStringLiteral("(%1,%2)#%3").arg(r).arg(c).arg(colours.cells[r][c]);
            for (int n = 1; n <= quendle::SIZE; ++n)
                if (const int k = colours.marks[r][c][n - 1])
                    parts << QStringLiteral("(%1,%2)%3#%4").arg(r).arg(c).arg(n).arg(k);
        }
    return parts.join(' ');
}
