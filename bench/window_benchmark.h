// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start and run of a benchmark program that needs the window: offscreen unless a
// platform is chosen, so it runs on a machine without a display.

#include <QApplication>

#include <benchmark/benchmark.h>

namespace quorvane::bench {

inline void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline int runRegisteredBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quorvane::bench
