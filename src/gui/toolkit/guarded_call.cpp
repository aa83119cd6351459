// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/guarded_call.h"

#include "gui/toolkit/dialogs.h"

namespace quorvane {

// Calls the body and shows whatever it throws inside the handler, where showCurrentException can
// rethrow it.
void guardedCall(void (*body)(void *), void *context)
{
    try {
        body(context);
    } catch (...) {
        showCurrentException();
    }
}

} // namespace quorvane
