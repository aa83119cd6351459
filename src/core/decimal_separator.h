// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

// The decimal separator of the environment's numeric locale (LC_ALL, LC_NUMERIC, LANG), used
// for reading and writing numbers alike. A separator that is not one ASCII character cannot be
// written into the data file's single-byte texts, so '.' stands in for it.
char systemDecimalSeparator();

} // namespace quorvane
