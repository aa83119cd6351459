// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane::test {

// Points the settings the window keeps between sessions at a new, empty temporary folder. Every
// window test program starts on one of its own (isolated_settings.cpp), so no test reads or
// writes the user's settings or what another test left; a test that looks at remembered
// settings calls this again to start from none.
void useFreshSettings();

} // namespace quorvane::test
