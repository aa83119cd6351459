// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start and run of a benchmark program that needs the window: offscreen unless a
// platform is chosen, so it runs on a machine without a display.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace quorvane::bench {

inline void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The control of `window` that a screen reader announces as `name`; the benchmark stops when
// there is none.
template<typename Control> Control *namedControl(const QWidget &window, const QString &name)
{
    for (Control *candidate : window.findChildren<Control *>()) {
        if (candidate->accessibleName() == name)
            return candidate;
    }
    qFatal("No control is named \"%s\"", qPrintable(name));
}

inline int runRegisteredBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quorvane::bench
