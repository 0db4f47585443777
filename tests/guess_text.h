// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's numbers and marks with each one's ink, for readable test tables.
#pragma once

#include "sheet/guess.h"

#include <QString>
#include <QStringList>

// "(0,0)=5 (0,1)=3' (1,1){1,2'}": an ordinary 5, a 3 of the first guess,
// mark 2 of the first guess; '' for the second guess; then "| 1" for the
// number of guesses open, if any.
inline QString inked_text(const quendle::Sheet &sheet)
{
    using namespace quendle;
    QStringList parts;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (const int n = sheet.board[r][c])
                parts << QStringLiteral("(%1,%2)=%3").arg(r).arg(c).arg(n) + QString(number_ink(sheet, r, c), '\'');
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (!sheet.candidates[r][c].empty()) {
                QStringList marks;
                for (int m : sheet.candidates[r][c])
                    marks << QString::number(m) + QString(sheet.board[r][c] ? 0 : mark_ink(sheet, r, c, m), '\'');
                parts << QStringLiteral("(%1,%2){%3}").arg(r).arg(c).arg(marks.join(','));
            }
    if (guess_level(sheet))
        parts << QStringLiteral("| %1").arg(guess_level(sheet));
    return parts.join(' ');
}
