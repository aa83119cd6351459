// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/remembered_settings.h"

#include <QSettings>

namespace quorvane {

namespace {

// The tests' application objects are named after the test; the settings are the program's.
const QString settingsOwner = QStringLiteral("Quorvane");

} // namespace

QVariant rememberedValue(const QString &key, const QVariant &fallback)
{
    return QSettings(settingsOwner, settingsOwner).value(key, fallback);
}

void remember(const QString &key, const QVariant &value)
{
    QSettings(settingsOwner, settingsOwner).setValue(key, value);
}

} // namespace quorvane
