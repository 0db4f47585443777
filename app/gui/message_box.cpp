// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QAccessibleWidget>
#include <QMessageBox>
#include <QPushButton>

namespace quendle {

namespace {

// A message box that also reads as plain text: its message, which cannot
// be selected, edited or pointed at.
class MessageBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit MessageBoxAccessible(QMessageBox *box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    // Qt reaches the text methods below only through this cast; every other interface keeps the
    // base class's answer.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void *: with two base classes, the text part
        // lies at a different address from the object's start.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return box()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    // The end is exclusive: text(2, 5) gives the three characters from index 2, and mid() cuts a
    // range that runs past the message.
    QString text(int start, int end) const override { return message().mid(start, end - start); }
    int characterCount() const override { return int(message().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole message is one run without attributes: with 12 characters, offset 3 gives the
    // range 0 to 12, and a negative offset gives the empty range 0 to 0.
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = 0;
        *end = offset < 0 ? 0 : characterCount();
        return {};
    }

private:
    // The static cast holds because the constructor accepts nothing but a QMessageBox.
    QMessageBox *box() const { return static_cast<QMessageBox *>(widget()); }
    QString message() const { return box()->text(); }
};

// Qt offers objects of other classes here too; null leaves them to the other factories and Qt's
// own.
QAccessibleInterface *message_box_factory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<QMessageBox *>(object))
        return new MessageBoxAccessible(box);
    return nullptr;
}

void install_box_accessibility()
{
    // The comma expression gives the void call a value, so that it can initialise a static and run
    // once, however many boxes are shown.
    static const bool installed = (QAccessible::installFactory(message_box_factory), true);
    Q_UNUSED(installed);
}

QMessageBox::StandardButton show_box(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                     const QString &text, QMessageBox::StandardButtons buttons)
{
    install_box_accessibility();
    QMessageBox box(icon, title, text, buttons, parent);
    // The result of exec() names a button only because all buttons here are standard ones;
    // inform_or() adds its own and so asks clickedButton() instead.
    return QMessageBox::StandardButton(box.exec());
}

}  // namespace

void warn(QWidget *parent, const QString &title, const QString &text)
{
    show_box(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void inform(QWidget *parent, const QString &title, const QString &text)
{
    show_box(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

bool inform_or(QWidget *parent, const QString &title, const QString &text, const QString &other)
{
    install_box_accessibility();
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    QPushButton *second = box.addButton(other, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape, or closing the window, counts as OK and therefore returns false.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == second;
}

bool ask(QWidget *parent, const QString &title, const QString &text)
{
    // Qt takes the lone No button as the escape button, so dismissing the question is the same as
    // refusing.
    return show_box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

}  // namespace quendle
