// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The codes that the view handlers and the pointer pass to each other (getViewState,
// markPoint, the pointer quantity). They are plain ints because the panel stores them so.

namespace quorvane::view {

// Temperature-axis mode: x = T, or x = 1000/T.
inline constexpr int linearAxis = 0;
inline constexpr int inverseAxis = 1;

// Chart pages, in the order of the page control.
inline constexpr int carrierPage = 1;
inline constexpr int fermiPage = 2;
inline constexpr int bandgapPage = 3;

// What the pointer last marked.
inline constexpr int noQuantity = 0;
inline constexpr int electronQuantity = 1;
inline constexpr int holeQuantity = 2;
inline constexpr int fermiQuantity = 3;
inline constexpr int bandgapQuantity = 4;

} // namespace quorvane::view
