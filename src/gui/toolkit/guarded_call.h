// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace quorvane {

// Runs an event handler's body so that no exception leaves it. Qt's signal emission must
// not be left by an exception: its libraries are built without unwinding clean-ups, so the
// guards of QAction::activate and the like leak and its state is left half-changed. Each
// handler therefore shows its own exception where it catches it, with the general display
// (showCurrentException) the application's event delivery would have used, also a handler started
// by a change made inside another one: that one goes on after the change, as after any handler.
// Every panel's bindings go through here.
void guardedCall(void (*body)(void *), void *context);

template<typename Body> void guardedCall(Body &&body)
{
    guardedCall([](void *context) { (*static_cast<Body *>(context))(); },
                static_cast<void *>(&body));
}

} // namespace quorvane
