// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheet_change.h"

#include <algorithm>

namespace quendle {

namespace {

// Records the difference between two sheets and replays it either way. between stores whole before
// and after values for the parts that differ; apply writes the after side and revert the before
// side. Neither looks at what the sheet holds at that moment, so changes must be made and taken
// back in sequence. absorb joins two consecutive changes into one such step.
CellState state_of(const Sheet &sheet, int r, int c)
{
    return {sheet.board[r][c], sheet.candidates[r][c], sheet.colours.cells[r][c], sheet.colours.marks[r][c]};
}

void put(Sheet &sheet, int r, int c, const CellState &state)
{
    sheet.board[r][c] = state.number;
    sheet.candidates[r][c] = state.marks;
    sheet.colours.cells[r][c] = state.colour;
    sheet.colours.marks[r][c] = state.mark_colours;
}

}  // namespace

SheetChange SheetChange::between(const Sheet &before, const Sheet &after)
{
    SheetChange change;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (before.board[r][c] != after.board[r][c] || before.candidates[r][c] != after.candidates[r][c]
                || before.colours.cells[r][c] != after.colours.cells[r][c]
                || before.colours.marks[r][c] != after.colours.marks[r][c])
                change.cells.push_back({r, c, state_of(before, r, c), state_of(after, r, c)});
    if (before.focus_num != after.focus_num)
        change.focus = FocusChange{before.focus_num, after.focus_num};
    if (before.links != after.links)
        change.links = LinksChange{before.links, after.links};
    // This compares pointers, which copies of a sheet share, so guesses left alone count as equal
    // without their grids being read.
    if (before.guesses != after.guesses)
        change.guesses = GuessesChange{before.guesses, after.guesses};
    return change;
}

bool SheetChange::moves_numbers_or_focus() const
{
    // Marks, colours, links and guesses are left out because number_button_look depends only on
    // the count of a number and the focus.
    return focus || std::any_of(cells.begin(), cells.end(), [](const CellChange &cell) {
               return cell.before.number != cell.after.number;
           });
}

void SheetChange::apply(Sheet &sheet) const
{
    for (const CellChange &cell : cells)
        put(sheet, cell.row, cell.col, cell.after);
    if (focus)
        sheet.focus_num = focus->after;
    // Links are put back as a whole list, since writing the cells through put neither drops nor
    // restores any.
    if (links)
        sheet.links = links->after;
    if (guesses)
        sheet.guesses = guesses->after;
}

void SheetChange::revert(Sheet &sheet) const
{
    for (const CellChange &cell : cells)
        put(sheet, cell.row, cell.col, cell.before);
    if (focus)
        sheet.focus_num = focus->before;
    if (links)
        sheet.links = links->before;
    if (guesses)
        sheet.guesses = guesses->before;
}

void SheetChange::absorb(const SheetChange &later)
{
    // A cell already recorded keeps its first before and takes the later after: 0 to 5, then 5 to
    // 7, becomes 0 to 7.
    for (const CellChange &next : later.cells) {
        auto same = std::find_if(cells.begin(), cells.end(), [&](const CellChange &cell) {
            return cell.row == next.row && cell.col == next.col;
        });
        if (same == cells.end())
            cells.push_back(next);
        else
            same->after = next.after;
    }
    // Runs once everything is folded in, as only then is it known that a cell went 0 to 5 and back
    // to 0.
    std::erase_if(cells, [](const CellChange &cell) { return cell.before == cell.after; });
    // Cells new to this change were appended at the end, so the row by row order is restored here.
    std::sort(cells.begin(), cells.end(), [](const CellChange &a, const CellChange &b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    // The earlier before wins if there is one: focus 3 to none, then none to 4, becomes 3 to 4.
    // Links and guesses fold the same way, and a pair that ends where it began is cleared, so
    // empty() can become true.
    if (later.focus)
        focus = FocusChange{focus ? focus->before : later.focus->before, later.focus->after};
    if (focus && focus->before == focus->after)
        focus.reset();
    if (later.links)
        links = LinksChange{links ? links->before : later.links->before, later.links->after};
    if (links && links->before == links->after)
        links.reset();
    if (later.guesses)
        guesses = GuessesChange{guesses ? guesses->before : later.guesses->before, later.guesses->after};
    if (guesses && guesses->before == guesses->after)
        guesses.reset();
}

}  // namespace quendle
