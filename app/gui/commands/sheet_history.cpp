// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/sheet_history.h"

namespace quendle {

namespace {

constexpr int PRESS_ID = 1;  // presses and double presses may merge; nothing else

}  // namespace

SheetStep::SheetStep(SheetChange change, ReadingCheck check_before, ReadingCheck check_after, Kind kind,
                     Refresh refresh, Apply apply, bool joins_press)
    : change_(std::move(change))
    , check_before_(std::move(check_before))
    , check_after_(std::move(check_after))
    , kind_(kind)
    , refresh_(refresh)
    , apply_(std::move(apply))
    , joins_press_(joins_press)
{
}

void SheetStep::undo()
{
    apply_(change_, false, check_before_, refresh_);
}

void SheetStep::redo()
{
    apply_(change_, true, check_after_, refresh_);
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
    check_after_ = next->check_after_;
    kind_ = Kind::Whole;
    if (next->refresh_ == Refresh::FinishMove)
        refresh_ = Refresh::FinishMove;
    setObsolete(change_.empty());  // a number replaced by itself
    return true;
}

}  // namespace quendle
