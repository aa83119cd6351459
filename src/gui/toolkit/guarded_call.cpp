#include "gui/toolkit/guarded_call.h"

#include "gui/quorvane_application.h"

#include <exception>
#include <stdexcept>

namespace quorvane {

void guardedCall(void (*body)(void *), void *context)
{
    static int depth = 0; // GUI thread only
    struct Level
    {
        Level() { ++depth; }
        ~Level() { --depth; }
    } level;
    try {
        body(context);
    } catch (const std::exception &error) {
        if (depth > 1)
            throw;
        QuorvaneApplication::ShowException(error);
    } catch (...) {
        if (depth > 1)
            throw;
        QuorvaneApplication::ShowException(std::runtime_error("Unknown error"));
    }
}

} // namespace quorvane
