// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's filter of marks and the words of a row, column or box. The
// filter is picked from its entries at the end of the ファイル menu, or the
// next one in turn with F7; it is no part of the sheet, so nothing saves,
// undoes or copies it, and it shows the focus number's marks as the focus
// number moves. On the board, R, C and B say where the focus number stands
// and is marked in the cursor's row, column and box, and P the box's cells
// of two marks.
#include "sudoku_app.h"

#include "board_view/board_accessible.h"
#include "error_boundary.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>

namespace quendle {

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

constexpr MarkFilter FILTERS[] = {MarkFilter::FocusMarks, MarkFilter::TwoMarks, MarkFilter::Off};

}  // namespace

void SudokuApp::add_mark_filter_entries()
{
    file_menu->addSeparator();
    auto *group = new QActionGroup(file_menu);
    for (const MarkFilter filter : FILTERS) {
        QAction *entry = file_menu->addAction(qs(mark_filter_name(filter)), this, [this, filter] {
            guarded("set_mark_filter", [&] { set_mark_filter(filter); });
        });
        entry->setCheckable(true);
        entry->setChecked(filter == mark_filter_);
        group->addAction(entry);
        mark_filter_entries[filter] = entry;
    }
}

void SudokuApp::bind_mark_filter_keys()
{
    // F7, anywhere in the window: the next filter, and its name said.
    auto *next = new QAction(root);
    next->setShortcut(QKeySequence(Qt::Key_F7));
    next->setShortcutContext(Qt::WindowShortcut);
    connect(next, &QAction::triggered, this, [this] {
        guarded("next_mark_filter", [&] {
            next_mark_filter();
            tell_words(canvas, std::string(mark_filter_name(mark_filter_)));
        });
    });
    root->addAction(next);
    // Letters on the board alone, while it holds the keyboard.
    const auto bind = [this](Qt::Key key, const char *name, std::function<void()> command) {
        auto *action = new QAction(canvas);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [name, command] { guarded(name, command); });
        canvas->addAction(action);
    };
    bind(Qt::Key_R, "say_house", [this] { say_house(House::Row); });
    bind(Qt::Key_C, "say_house", [this] { say_house(House::Column); });
    bind(Qt::Key_B, "say_house", [this] { say_house(House::Box); });
    bind(Qt::Key_P, "say_two_mark_cells", [this] { say_two_mark_cells(); });
    canvas->setAccessibleDescription(
        canvas->accessibleDescription()
        + QStringLiteral("R、C、B で、注目する数字がカーソルの行、列、ブロックのどこにあり、どこに候補があるかを聞き、"
                         "P でそのブロックの候補が二つのマスを聞きます。F7 で候補の強調を切り替えます。"));
}

void SudokuApp::set_mark_filter(MarkFilter filter)
{
    mark_filter_ = filter;
    if (QAction *entry = mark_filter_entries[filter])
        entry->setChecked(true);
    redraw();
}

void SudokuApp::next_mark_filter()
{
    switch (mark_filter_) {
    case MarkFilter::Off: set_mark_filter(MarkFilter::FocusMarks); break;
    case MarkFilter::FocusMarks: set_mark_filter(MarkFilter::TwoMarks); break;
    case MarkFilter::TwoMarks: set_mark_filter(MarkFilter::Off); break;
    }
}

Picture SudokuApp::board_picture() const
{
    return filtered_picture(sheet_, mark_filter_);
}

void SudokuApp::say_house(House house)
{
    tell_words(canvas, house_words(sheet_, house, canvas->cursor(), sheet_.focus_num));
}

void SudokuApp::say_two_mark_cells()
{
    tell_words(canvas, two_mark_cells_words(sheet_, canvas->cursor()));
}

}  // namespace quendle
