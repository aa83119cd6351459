// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/guarded_call.h"

#include "gui/quorvane_application.h"

#include <exception>
#include <stdexcept>

namespace quorvane {

void guardedCall(void (*body)(void *), void *context)
{
    try {
        body(context);
    } catch (const std::exception &error) {
        QuorvaneApplication::ShowException(error);
    } catch (...) {
        QuorvaneApplication::ShowException(std::runtime_error("Unknown error"));
    }
}

} // namespace quorvane
