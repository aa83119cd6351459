// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the view handlers and the pointer pass to each other: the temperature axis in view,
// the chart page in view, and the quantity the pointer marks.

namespace quorvane {

// The temperature axis: x = T, or x = 1000/T. Its value indexes the panel's per-axis arrays.
enum class TemperatureAxis { Linear, Inverse };

// The chart pages, in the order of the page control.
enum class ChartPage { Carrier, Fermi, Bandgap };

// What the pointer last marked; None until a point is clicked.
enum class PointerQuantity { None, Electron, Hole, Fermi, Bandgap };

} // namespace quorvane
