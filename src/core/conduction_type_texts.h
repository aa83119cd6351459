// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A conduction type in the words the data table and the data file show.

#include "core/carrier_solver.h"
#include <string>

namespace quorvane {

// A conduction type in words: the majority and the minority carrier and the type's name.
struct ConductionTypeTexts
{
    std::string majorityCarrier;
    std::string minorityCarrier;
    std::string type;
};
ConductionTypeTexts conductionTypeTexts(ConductionType type);

} // namespace quorvane
