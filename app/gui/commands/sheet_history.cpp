// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/sheet_history.h"

namespace quendle {

namespace {

constexpr int PRESS_ID = 1;  // presses and double presses may merge; nothing else

}  // namespace

SheetStep::SheetStep(SheetChange change, Kind kind, Refresh refresh, Apply apply, bool joins_press)
    : change_(std::move(change))
    , kind_(kind)
    , refresh_(refresh)
    , apply_(std::move(apply))
    , joins_press_(joins_press)
{
}

void SheetStep::undo()
{
    apply_(change_, false, refresh_);
}

void SheetStep::redo()
{
    apply_(change_, true, refresh_);
}

int SheetStep::id() const
{
    return kind_ == Kind::Whole ? -1 : PRESS_ID;
}

// A double click is one step: its second press joins the step of its first,
// so that undoing it goes back to the sheet before the first press.
bool SheetStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const SheetStep *>(other);
    if (kind_ != Kind::Press || next->kind_ != Kind::DoublePress || !next->joins_press_)
        return false;
    change_.absorb(next->change_);
    kind_ = Kind::Whole;
    if (next->refresh_ == Refresh::FinishMove)
        refresh_ = Refresh::FinishMove;
    setObsolete(change_.empty());  // a number replaced by itself
    return true;
}

}  // namespace quendle
