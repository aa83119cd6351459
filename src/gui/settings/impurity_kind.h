#pragma once

namespace quorvane {

// Which impurity table an operation works on: it selects the table, the element selector,
// the edit boxes and the counter.
enum class ImpurityKind { Donor, Acceptor };

} // namespace quorvane
