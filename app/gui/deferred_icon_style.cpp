// SPDX-License-Identifier: GPL-3.0-or-later
#include "deferred_icon_style.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QStyleFactory>
#include <QToolButton>

namespace quendle {

namespace {

// Qt's name for a menu bar's extension button.
const QString EXTENSION = QStringLiteral("qt_menubar_ext_button");

// Gives the button the arrow its style gives the bar, as the button is
// about to be shown, once.
class ArrowOnShow : public QObject {
public:
    ArrowOnShow(QToolButton *extension, const QMenuBar *bar, const QStyle *style)
        : QObject(extension), extension_(extension), bar_(bar), style_(style)
    {
        extension->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        extension_->removeEventFilter(this);
        // A style changed since has given the button its own arrow.
        if (style_ && extension_->icon().isNull())
            extension_->setIcon(style_->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar_));
        deleteLater();
        return false;
    }

private:
    QToolButton *extension_;
    QPointer<const QMenuBar> bar_;
    QPointer<const QStyle> style_;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle(QStyle *base)
    : QProxyStyle(base)
{
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // Asked by the bar's extension button as it is made: not shown, with
    // no icon yet.
    const auto *bar = qobject_cast<const QMenuBar *>(widget);
    if (which == SP_ToolBarHorizontalExtensionButton && !option && bar) {
        auto *extension = bar->findChild<QToolButton *>(EXTENSION, Qt::FindDirectChildrenOnly);
        if (extension && !extension->isVisible() && extension->icon().isNull()) {
            new ArrowOnShow(extension, bar, baseStyle());
            return QIcon();
        }
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

void defer_style_icons(QApplication &app)
{
    app.setStyle(new DeferredIconStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace quendle
