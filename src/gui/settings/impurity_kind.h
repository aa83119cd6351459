#pragma once

namespace quorvane {

// Which impurity box an operation works on: donors or acceptors.
enum class ImpurityKind { Donor, Acceptor };

} // namespace quorvane
