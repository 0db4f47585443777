// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture's reading leaves the user to check: the picture, as the
// reader straightened it to its grid, and the cells it was unsure of that
// the user has not changed since. It lasts until the next reading, paste,
// clear or load, and goes with the reading when that is undone: each step
// of the undo history keeps the check from before it and after it.
#pragma once

#include "board/doubtful_cells.h"

#include <QImage>

#include <memory>

namespace quendle {

struct ReadingCheck {
    // Null while no reading is current.
    std::shared_ptr<const QImage> picture;
    DoubtfulCells doubtful;
    friend bool operator==(const ReadingCheck &, const ReadingCheck &) = default;
};

}  // namespace quendle
