// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

namespace quorvane {

// What the window keeps from one session to the next (QSettings, in
// ~/.config/Quorvane/Quorvane.conf), under one owner whatever the application object is called.
QVariant rememberedValue(const QString &key, const QVariant &fallback = {});
void remember(const QString &key, const QVariant &value);

} // namespace quorvane
