// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's links for chains: drawn between two marks by a drag with
// Shift (strong) or Ctrl (weak), or from the marks' menu, which the
// keyboard reaches too (a link started at one mark, ended at another);
// each taken off from its own entry, every one at once beside the colours'
// wipe; the chains copied as the forums write them, and a forum's chain
// pasted onto the position. Each change is one step to undo.
#include "sudoku_app.h"

#include "board/board_geometry.h"
#include "board_view/board_accessible.h"
#include "error_boundary.h"
#include "message_box.h"
#include "text/chain_notation.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>

namespace quendle {

namespace {

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

// "r1c7 の 4", as the menus and the screen reader name a link's end.
QString end_words(const LinkEnd &end)
{
    return qs(end_cells_name(end)) + QStringLiteral(" の %1").arg(end.digit);
}

}  // namespace

void SudokuApp::add_link_menu_entries(QMenu *menu)
{
    clear_links_entry = menu->addAction(QStringLiteral("すべてのリンクを消す"), this,
                                        [this] { guarded("clear_links", [&] { clear_links(); }); });
    clear_links_entry->setEnabled(false);
    copy_chains_entry = menu->addAction(QStringLiteral("チェーンをコピー"), this,
                                        [this] { guarded("copy_chains", [&] { copy_chains(); }); });
    copy_chains_entry->setEnabled(false);
    // Its key is the window's, as the other keys are, and not shown.
    auto *key = new QAction(root);
    key->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, [this] { guarded("copy_chains", [&] { copy_chains(); }); });
    root->addAction(key);
}

void SudokuApp::add_link_entries(QMenu *menu, Cell cell, int slot, bool from_keyboard)
{
    const int r = cell.row, c = cell.col;
    const auto entries_for = [&](QMenu *into, int n) {
        const LinkEnd here = mark_end(r, c, n);
        if (link_start_ && end_shown(sheet_, *link_start_) && *link_start_ != here) {
            const LinkEnd from = *link_start_;
            const bool can = link_refusal(sheet_, Link{from, here, true}).empty();
            for (const bool strong : {true, false}) {
                QAction *a = into->addAction(
                    (strong ? QStringLiteral("%1 から候補 %2 へ強いリンク") : QStringLiteral("%1 から候補 %2 へ弱いリンク"))
                        .arg(end_words(from))
                        .arg(n),
                    this, [this, from, here, strong] {
                        guarded("draw_link", [&] { draw_link(Link{from, here, strong}); });
                    });
                a->setEnabled(can);
            }
        }
        into->addAction(QStringLiteral("候補 %1 からリンクを始める").arg(n), this,
                        [this, cell, n] { guarded("start_link", [&] { start_link(cell, n); }); });
        for (const Link &link : sheet_.links) {
            const LinkEnd *other = end_holds(link.from, r, c, n) ? &link.to
                                   : end_holds(link.to, r, c, n) ? &link.from
                                                                 : nullptr;
            if (!other)
                continue;
            into->addAction((link.strong ? QStringLiteral("%1 との強いリンクを消す") : QStringLiteral("%1 との弱いリンクを消す"))
                                .arg(end_words(*other)),
                            this, [this, link] { guarded("remove_link", [&] { remove_link(link); }); });
        }
    };
    const auto &marks = sheet_.candidates[r][c];
    const bool shows_marks = sheet_.board[r][c] == 0;
    menu->addSeparator();
    if (!from_keyboard && shows_marks && marks.count(slot))
        entries_for(menu, slot);
    if (from_keyboard && shows_marks)
        for (int n : marks)
            entries_for(menu->addMenu(QStringLiteral("候補 %1 のリンク").arg(n)), n);
    QAction *all = menu->addAction(QStringLiteral("すべてのリンクを消す"), this,
                                   [this] { guarded("clear_links", [&] { clear_links(); }); });
    all->setEnabled(!sheet_.links.empty());
}

void SudokuApp::start_link(Cell cell, int n)
{
    link_start_ = mark_end(cell.row, cell.col, n);
}

// The next link of a chain starts where this one ends.
void SudokuApp::draw_link(const Link &link)
{
    Sheet after = sheet_;
    if (!add_link(after, link))
        return;
    link_start_ = link.to;
    change_sheet(after, SheetStep::Kind::Whole, Refresh::Redraw);
}

void SudokuApp::on_link_key(LinkKey key, int n)
{
    const Cell at = canvas->cursor();
    const LinkEnd here = mark_end(at.row, at.col, n);
    if (!end_shown(sheet_, here)) {
        tell_words(canvas, (std::to_string(n) + " の候補がありません").c_str());
        return;
    }
    if (key == LinkKey::Start) {
        link_start_ = here;
        tell_words(canvas, (end_words(here) + QStringLiteral(" からリンク")).toUtf8().constData());
        return;
    }
    if (!link_start_ || !end_shown(sheet_, *link_start_)) {
        tell_words(canvas, "リンクの始まりがありません。L と数字で始めます");
        return;
    }
    const Link link{*link_start_, here, key == LinkKey::Strong};
    if (const std::string why = link_refusal(sheet_, link); !why.empty()) {
        tell_words(canvas, why.c_str());
        return;
    }
    draw_link(link);
}

void SudokuApp::drag_link(int x0, int y0, int x1, int y1, bool strong)
{
    const auto from = cell_at(x0, y0), to = cell_at(x1, y1);
    if (!from || !to)
        return;
    draw_link(Link{mark_end(from->row, from->col, hit_candidate(x0, y0)), mark_end(to->row, to->col, hit_candidate(x1, y1)),
                   strong});
}

void SudokuApp::remove_link(const Link &link)
{
    Sheet after = sheet_;
    if (quendle::remove_link(after, link))
        change_sheet(after, SheetStep::Kind::Whole, Refresh::Redraw);
}

void SudokuApp::clear_links()
{
    Sheet after = sheet_;
    after.links.clear();
    change_sheet(after, SheetStep::Kind::Whole, Refresh::Redraw);
}

void SudokuApp::copy_chains()
{
    if (!sheet_.links.empty())
        QGuiApplication::clipboard()->setText(qs(chain_lines(sheet_.links)));
}

// Drawn on the position as it stands, every link of the text in one step;
// a text that is not a chain, or names a mark the board does not show,
// changes nothing and is told why.
void SudokuApp::paste_chains(const std::string &text)
{
    Links links;
    try {
        links = read_chains(text, sheet_);
    } catch (const ChainNotationError &refused) {
        report_error("paste_chains", refused.what());
        warn(root, QStringLiteral("貼り付けエラー"),
             QStringLiteral("クリップボードの文字をチェーンとして貼り付けられませんでした。\n\n") + QString::fromUtf8(refused.what())
                 + QStringLiteral("\n\nチェーンは (5)r5c4=r5c3-r2c3=r2c45 のように、候補を「=」（強いリンク）と"
                                  "「-」（弱いリンク）でつないで書きます。"));
        return;
    }
    Sheet after = sheet_;
    for (const Link &link : links)
        add_link(after, link);
    change_sheet(after, SheetStep::Kind::Whole, Refresh::Redraw);
}

}  // namespace quendle
