// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts_ahead.h"

#include <QFontDatabase>
#include <QThread>

namespace quendle {

// Lists the font families on a worker thread, keeping only Qt's filled database, and joins on
// destruction.
FontsAhead::FontsAhead()
    : thread_(QThread::create([] { (void)QFontDatabase::families(); }))
{
    thread_->start();
}

FontsAhead::~FontsAhead()
{
    // Destroying a QThread that still runs aborts the program, so wait before thread_ is deleted.
    thread_->wait();
}

}  // namespace quendle
