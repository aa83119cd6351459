// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File > Import measurement..., and a file dropped on the window.

#include "core/measurement.h"

#include <QString>

#include <memory>

namespace quorvane {

// The Hall measurement in the file `fileName`, read and checked whole, or null after showing
// why it cannot be (the file's name, the line and what is wrong): the window then keeps what
// it shows.
std::shared_ptr<const Measurement> readMeasurementNamed(const QString &fileName);

// The file filter of the import dialog.
QString measurementFileFilter();

} // namespace quorvane
