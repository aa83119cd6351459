// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two temperature axes of the figures page. A sweep's rows rise in T; on the 1000/T axis
// they lie in falling x, so a chart, which counts its points in rising x, counts them there
// from the highest temperature down. The reversal is written here only.

#include "gui/charts/view_codes.h"

#include <algorithm>

namespace quorvane {

// The x of temperature `temperatureK` on `axis`: T in K, or 1000/T in 1/K.
inline double axisX(TemperatureAxis axis, double temperatureK)
{
    return axis == TemperatureAxis::Inverse ? 1000 / temperatureK : temperatureK;
}

// The place in the sweep (from 0) of a chart's point `index` among `rowCount` rows, and back:
// the mapping is its own inverse.
inline int sweepRowOfPoint(TemperatureAxis axis, int index, int rowCount)
{
    return axis == TemperatureAxis::Inverse ? rowCount - 1 - index : index;
}

// The pointer's steps. `last` is the last point's index; ">" and ">>" go towards the highest
// temperature on either axis. A step never goes before the first point or past the last, but
// an index beyond the last (left from a longer sweep) stepping down stays beyond it.
inline int stepTowards(TemperatureAxis axis, int index, bool higherTemperature, int last)
{
    const bool upwards = (axis == TemperatureAxis::Linear) == higherTemperature;
    return upwards ? (index < last ? index + 1 : last) : std::max(index - 1, 0);
}

inline int pointOfHighestTemperature(TemperatureAxis axis, int last)
{
    return axis == TemperatureAxis::Linear ? last : 0;
}

inline int pointOfLowestTemperature(TemperatureAxis axis, int last)
{
    return axis == TemperatureAxis::Linear ? 0 : last;
}

} // namespace quorvane
