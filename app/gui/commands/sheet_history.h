// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history: each step is one change of the sheet as the user sees
// it, kept on Qt's QUndoStack. A step knows how the window was refreshed
// when it was made, and refreshes it the same way when it is undone or
// redone; and what a picture's reading left to check before and after it.
#pragma once

#include "board/board_input.h"
#include "reading_check.h"
#include "sheet/sheet_change.h"

#include <QUndoCommand>

#include <functional>

namespace quendle {

class SheetStep : public QUndoCommand {
public:
    enum class Kind {
        Press,        // a single press; the second press of a double click may join it
        DoublePress,  // the second press of a double click
        Whole,        // a clear, a load, a paste: never joined with another
    };
    // Puts a change on the sheet (or takes it back), with the reading's
    // check as it then stands, and refreshes the window.
    using Apply = std::function<void(const SheetChange &, bool forward, const ReadingCheck &, Refresh)>;

    SheetStep(SheetChange change, ReadingCheck check_before, ReadingCheck check_after, Kind kind, Refresh refresh,
              Apply apply, bool joins_press = false);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    SheetChange change_;
    ReadingCheck check_before_;
    ReadingCheck check_after_;
    Kind kind_;
    Refresh refresh_;
    Apply apply_;
    bool joins_press_;
};

}  // namespace quendle
