// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's colours: a cell, or one of its marks, painted in a colour of
// the palette to follow a chain, from a menu that a right click opens on
// the cell (with the mark under the pointer first) or the context-menu
// keys open on the cursor's cell (with each of its marks); and every colour
// wiped at once. Each is one step to undo.
#include "sudoku_app.h"

#include "board/board_picture.h"
#include "board/colour_palette.h"
#include "error_boundary.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace quendle {

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A swatch of colour k for its menu entry; the colour set now carries a
// tick on its swatch (a style shows an entry's icon in place of its tick).
QIcon swatch(int k)
{
    QIcon icon;
    for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.fillRect(QRect(1, 1, 14, 14), QColor(qs(palette_colour(k).fill)));
        painter.setPen(QColor(qs(MARK_TILE_FRAME)));
        painter.drawRect(QRect(1, 1, 13, 13));
        if (state == QIcon::On) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QPointF tick[] = {{3.5, 8}, {6.5, 11.5}, {12.5, 4}};
            painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(tick, 3);
            painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(tick, 3);
        }
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, state);
    }
    return icon;
}

// A submenu of the palette, the colour now set checked, and 色なし; the
// chosen entry calls `set` with its colour (0 for none).
QMenu *palette_menu(QMenu *parent, const QString &title, int now, std::function<void(int)> set)
{
    QMenu *menu = parent->addMenu(title);
    auto *group = new QActionGroup(menu);
    for (int colour = 1; colour <= COLOURS; ++colour) {
        QAction *entry = menu->addAction(swatch(colour), qs(palette_colour(colour).name));
        entry->setCheckable(true);
        entry->setChecked(now == colour);
        group->addAction(entry);
        QObject::connect(entry, &QAction::triggered, menu, [set, colour] { set(colour); });
    }
    menu->addSeparator();
    QAction *none = menu->addAction(QStringLiteral("色なし"));
    none->setCheckable(true);
    none->setChecked(now == 0);
    group->addAction(none);
    QObject::connect(none, &QAction::triggered, menu, [set] { set(0); });
    return menu;
}

}  // namespace

std::unique_ptr<QMenu> SudokuApp::colour_menu(Cell cell, int slot, bool from_keyboard)
{
    auto menu = std::make_unique<QMenu>(root);
    const int r = cell.row, c = cell.col;
    const auto &marks = sheet_.candidates[r][c];
    const bool shows_marks = sheet_.board[r][c] == 0;
    const auto mark_menu = [&](int n) {
        palette_menu(menu.get(), QStringLiteral("候補 %1 の色").arg(n), sheet_.colours.marks[r][c][n - 1],
                     [this, cell, n](int k) { guarded("colour_mark", [&] { colour_mark(cell, n, k); }); });
    };
    // The mark under the pointer comes first: it is what was clicked.
    if (!from_keyboard && shows_marks && marks.count(slot))
        mark_menu(slot);
    palette_menu(menu.get(), QStringLiteral("マスの色"), sheet_.colours.cells[r][c],
                 [this, cell](int k) { guarded("colour_cell", [&] { colour_cell(cell, k); }); });
    if (from_keyboard && shows_marks)
        for (int n : marks)
            mark_menu(n);
    menu->addSeparator();
    QAction *wipe = menu->addAction(QStringLiteral("すべての色を消す"), this,
                                    [this] { guarded("clear_colours", [&] { clear_colours(); }); });
    wipe->setEnabled(!sheet_.colours.empty());
    add_link_entries(menu.get(), cell, slot, from_keyboard);
    return menu;
}

void SudokuApp::show_colour_menu(Cell cell, int slot, QPoint at, bool from_keyboard)
{
    const std::unique_ptr<QMenu> menu = colour_menu(cell, slot, from_keyboard);
    menu->exec(at);
}

void SudokuApp::colour_cell(Cell cell, int k)
{
    Sheet after = sheet_;
    after.colour_cell(cell.row, cell.col, k);
    change_sheet(after, SheetStep::Kind::Whole, Refresh::Redraw);
}

void SudokuApp::colour_mark(Cell cell, int n, int k)
{
    Sheet after = sheet_;
    after.colour_mark(cell.row, cell.col, n, k);
    change_sheet(after, SheetStep::Kind::Whole, Refresh::Redraw);
}

void SudokuApp::clear_colours()
{
    Sheet after = sheet_;
    after.colours = Colouring{};
    change_sheet(after, SheetStep::Kind::Whole, Refresh::Redraw);
}

}  // namespace quendle
