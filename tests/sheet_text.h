// A short text for a sheet's numbers and marks, for readable test tables:
// "(2,3)=5 (0,0){1,5}" lists the filled cells and then the marked ones,
// row by row; an empty sheet is "".
#pragma once

#include "sheet.h"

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

inline QString sheet_text(const quendle::Sheet &sheet)
{
    return sheet_text(sheet.board, sheet.candidates);
}
