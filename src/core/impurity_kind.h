#pragma once

namespace quorvane {

// Donors or acceptors: which table, catalogue and box a level belongs to.
enum class ImpurityKind { Donor, Acceptor };

} // namespace quorvane
