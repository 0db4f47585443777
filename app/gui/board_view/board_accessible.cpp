// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_view/board_accessible.h"

#include "board/board_geometry.h"
#include "board_view/board_view.h"
#include "board/cell_words.h"

#include <QAccessibleWidget>
#include <QApplication>

#include <algorithm>
#include <array>
#include <string>

namespace quendle {

namespace {

constexpr int CELLS = SIZE * SIZE;

// Whether the screen reader reads a change of the focused cell's name or
// description itself. Those of Qt's releases before announcements (Orca 43)
// take a cell's change for noise; those after (Orca 48) read it.
constexpr bool READS_FOCUSED_CELL_CHANGES = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

QString words(const std::string &s)
{
    return QString::fromStdString(s);
}

class BoardAccessible;

// Words for the screen reader alone, with no widget and nothing on the
// screen. A screen reader reads a notification aloud when it is shown, as
// it does not read a table cell's new name; this one stands in a status
// bar, so it is read without its role's name, and holds its words in a
// text as well, for braille displays and the reader's history of them.
class SpokenWords : public QAccessibleInterface {
public:
    SpokenWords(QAccessible::Role role, QAccessibleInterface *parent, SpokenWords *child = nullptr)
        : role_(role), parent_(parent), child_(child)
    {
    }

    void set_parent(QAccessibleInterface *parent) { parent_ = parent; }
    void set_words(const QString &words)
    {
        words_ = words;
        if (child_)
            child_->set_words(words);
    }

    bool isValid() const override { return parent_ && parent_->isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent_ ? parent_->window() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return parent_; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? child_ : nullptr; }
    int childCount() const override { return child_ ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child == child_ ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? words_ : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessible::Role role_;
    QAccessibleInterface *parent_;
    SpokenWords *child_;
    QString words_;
};

class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardAccessible *board, int row, int col)
        : board_(board), row_(row), col_(col)
    {
    }

    bool isValid() const override;
    // No object of its own: an interface that named the board here would
    // be taken for the board.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    // As a cell of the table
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

private:
    BoardAccessible *board_;
    int row_;
    int col_;
};

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardView *view)
        : QAccessibleWidget(view, QAccessible::Table)
    {
        for (int i = 0; i < CELLS; ++i) {
            cells_[i] = new CellAccessible(this, i / SIZE, i % SIZE);
            QAccessible::registerAccessibleInterface(cells_[i]);  // the cache owns it now
        }
        words_text_ = new SpokenWords(QAccessible::StaticText, nullptr);
        notification_ = new SpokenWords(QAccessible::Notification, nullptr, words_text_);
        status_ = new SpokenWords(QAccessible::StatusBar, nullptr, notification_);
        words_text_->set_parent(notification_);
        notification_->set_parent(status_);
        for (SpokenWords *spoken : {status_, notification_, words_text_})
            QAccessible::registerAccessibleInterface(spoken);
        remember_words();
    }

    ~BoardAccessible() override
    {
        for (CellAccessible *cell : cells_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
        for (SpokenWords *spoken : {words_text_, notification_, status_})
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(spoken));
    }

    // Has the screen reader say these words once: as an announcement where
    // Qt has them, which carries its words itself; before, as a
    // notification shown, which screen readers of that time read aloud.
    void say(const QString &words)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent announcement(this, words);
        QAccessible::updateAccessibility(&announcement);
#else
        // The status bar hangs from the window, so that the words belong to it.
        status_->set_parent(QAccessible::queryAccessibleInterface(view()->window()));
        notification_->set_words(words);
        QAccessibleEvent shown(notification_, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
#endif
    }

    BoardView *view() const { return static_cast<BoardView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return CELLS; }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < CELLS ? cells_[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < CELLS; ++i)
            if (cells_[i] == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = view()->mapFromGlobal(QPoint(x, y));
        const auto cell = view()->cell_under(at);
        return cell ? cells_[cell->row * SIZE + cell->col] : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return view()->hasFocus() ? cursor_cell() : nullptr;
    }

    // As a table: 9 x 9 cells, no headers, no caption, nothing selected.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Never null: the bridge follows what it returns, in range or not.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return cells_[std::clamp(row, 0, SIZE - 1) * SIZE + std::clamp(column, 0, SIZE - 1)];
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    int columnCount() const override { return SIZE; }
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    QString rowDescription(int) const override { return {}; }
    int rowCount() const override { return SIZE; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedRows() const override { return {}; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    CellAccessible *cursor_cell() const
    {
        const Cell at = view()->cursor();
        return cells_[at.row * SIZE + at.col];
    }

    // What the cell says now, from the sheet the board shows.
    QString name_of(int row, int col) const { return words(cell_name(sheet(), row, col, doubtful(row, col))); }
    QString description_of(int row, int col) const { return words(cell_description(sheet(), row, col)); }

    // Tells of each cell whose words changed, and keeps the new words. While
    // the keyboard is on the board, a change of the cursor's cell is also
    // said aloud where the screen reader does not read it itself.
    void sheet_shown()
    {
        const std::array<std::string, CELLS> names = names_;
        const std::array<std::string, CELLS> descriptions = descriptions_;
        remember_words();
        const Cell at = view()->cursor();
        const int cursor = at.row * SIZE + at.col;
        if (!READS_FOCUSED_CELL_CHANGES && view()->hasFocus() && names_[cursor] != names[cursor])
            say(words(names_[cursor]));
        for (int i = 0; i < CELLS; ++i) {
            if (names_[i] != names[i]) {
                QAccessibleEvent event(cells_[i], QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
            if (descriptions_[i] != descriptions[i]) {
                QAccessibleEvent event(cells_[i], QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }

private:
    const Sheet &sheet() const
    {
        static const Sheet empty;
        const Sheet *shown = view()->described_sheet();
        return shown ? *shown : empty;
    }

    bool doubtful(int row, int col) const { return view()->doubtful().test(std::size_t(cell_index(row, col))); }

    void remember_words()
    {
        for (int i = 0; i < CELLS; ++i) {
            names_[i] = cell_name(sheet(), i / SIZE, i % SIZE, doubtful(i / SIZE, i % SIZE));
            descriptions_[i] = cell_description(sheet(), i / SIZE, i % SIZE);
        }
    }

    std::array<CellAccessible *, CELLS> cells_{};
    SpokenWords *status_ = nullptr;
    SpokenWords *notification_ = nullptr;
    SpokenWords *words_text_ = nullptr;
    // The words as the screen reader last heard of them.
    std::array<std::string, CELLS> names_;
    std::array<std::string, CELLS> descriptions_;
};

bool CellAccessible::isValid() const
{
    return board_->isValid();
}

QWindow *CellAccessible::window() const
{
    return board_->window();
}

QAccessibleInterface *CellAccessible::parent() const
{
    return board_;
}

QAccessibleInterface *CellAccessible::table() const
{
    return board_;
}

QString CellAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return board_->name_of(row_, col_);
    if (t == QAccessible::Description)
        return board_->description_of(row_, col_);
    return {};
}

QRect CellAccessible::rect() const
{
    const BoardView *view = board_->view();
    const QRect cell = view->cell_rect(Cell{row_, col_});
    return QRect(view->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    state.focused = board_->view()->hasFocus() && board_->cursor_cell() == this;
    return state;
}

QAccessibleInterface *board_factory(const QString &class_name, QObject *object)
{
    if (class_name == QLatin1String("quendle::BoardView") && object && object->isWidgetType())
        return new BoardAccessible(static_cast<BoardView *>(object));
    return nullptr;
}

BoardAccessible *board_of(BoardView *view)
{
    if (!QAccessible::isActive())
        return nullptr;
    return dynamic_cast<BoardAccessible *>(QAccessible::queryAccessibleInterface(view));
}

}  // namespace

void install_board_accessibility()
{
    static const bool installed = (QAccessible::installFactory(board_factory), true);
    (void)installed;
}

void tell_sheet_shown(BoardView *view)
{
    if (BoardAccessible *board = board_of(view))
        board->sheet_shown();
}

void tell_focus_number(BoardView *view)
{
    BoardAccessible *board = board_of(view);
    if (!board || !view->described_sheet())
        return;
    const Cell cursor = view->cursor();
    // What the focus number means for the cursor's cell is in that cell's
    // description, which some screen readers read as it changes.
    const bool with_cell = view->hasFocus() && !READS_FOCUSED_CELL_CHANGES;
    board->say(words(focus_number_words(*view->described_sheet(), with_cell ? &cursor : nullptr)));
}

void tell_words(BoardView *view, const std::string &spoken)
{
    if (BoardAccessible *board = board_of(view))
        board->say(words(spoken));
}

void tell_cursor_focused(BoardView *view)
{
    BoardAccessible *board = board_of(view);
    // Not once a message box has opened over the board, before the window
    // system has moved the keyboard to it: the screen reader would leave
    // the box for the board's cell.
    if (!board || !view->hasFocus() || QApplication::activeModalWidget())
        return;
    QAccessibleEvent event(board->cursor_cell(), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

}  // namespace quendle
