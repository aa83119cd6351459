// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/isolated_settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace quorvane::test {

namespace {

// Created on first call, so it exists even for the initializer below, which runs before main; the
// last folder is deleted at exit.
std::unique_ptr<QTemporaryDir> &settingsFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

// Before main, so before the test creates any window.
const bool settingsIsolated = [] {
    useFreshSettings();
    return true;
}();

} // namespace

void useFreshSettings()
{
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        std::abort();
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder->path());
    // Both formats point to the new folder by now, so the earlier one can be deleted here.
    settingsFolder() = std::move(folder);
}

} // namespace quorvane::test
