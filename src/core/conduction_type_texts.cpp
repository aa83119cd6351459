// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conduction_type_texts.h"

namespace quorvane {

// Maps a conduction type to display words, the two carrier names trading places between p-type and
// n-type.
ConductionTypeTexts conductionTypeTexts(ConductionType type)
{
    switch (type) {
    case ConductionType::PType:
        return {"hole", "electron", "p-type"};
    case ConductionType::NType:
        return {"electron", "hole", "n-type"};
    case ConductionType::Intrinsic:
        break;
    }
    // Also reached by a value outside the enumerators.
    return {"electron or hole", "electron or hole", "Intrinsic"};
}

} // namespace quorvane
