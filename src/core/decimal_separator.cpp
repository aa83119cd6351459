// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/decimal_separator.h"

#include <clocale>
#include <langinfo.h>

namespace quorvane {

char systemDecimalSeparator()
{
    // A locale object of its own: the process-wide locale stays as it is, and other threads
    // may format numbers meanwhile.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (numeric == locale_t(0))
        return '.'; // the environment names a locale this system does not have
    const char *radix = nl_langinfo_l(RADIXCHAR, numeric);
    char separator = '.';
    if (radix && radix[0] != '\0' && radix[1] == '\0'
        && static_cast<unsigned char>(radix[0]) < 0x80)
        separator = radix[0];
    freelocale(numeric);
    return separator;
}

} // namespace quorvane
