// SPDX-License-Identifier: GPL-3.0-or-later
// A menu bar's extension button (shown only when the menus do not fit the
// bar) asks the style for its arrow as the bar is built. The style reads
// that arrow from a PNG, and Qt first looks through every icon engine and
// image-format plugin on the system for one that reads the file: some
// 3 ms before the window can be shown, for an arrow that is almost never
// drawn. This style is the user's own style in all else, and gives the
// button its arrow, the very icon the style gives, as it is first shown.
#pragma once

#include <QProxyStyle>

class QApplication;

namespace quendle {

class DeferredIconStyle : public QProxyStyle {
public:
    // Takes `base` over, as a QProxyStyle does.
    explicit DeferredIconStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// The application's own style, with its menu bars' arrows deferred.
void defer_style_icons(QApplication &app);

}  // namespace quendle
