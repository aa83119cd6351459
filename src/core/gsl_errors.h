// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

// GSL's default error handler aborts the program; the core reads GSL's status codes instead.
// Switches it off once for the whole program; any thread may call it any number of times.
void switchOffAbortingGslErrors();

} // namespace quorvane
