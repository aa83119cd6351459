// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

// Donors or acceptors: which list of levels and which catalogue a level belongs to.
enum class ImpurityKind { Donor, Acceptor };

} // namespace quorvane
