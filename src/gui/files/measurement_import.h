// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File > Import measurement..., and a file dropped on the window.

#include "core/measurement.h"

#include <QString>

#include <memory>

class QWidget;

namespace quorvane {

// The Hall measurement in the file `fileName`, read and checked whole and accepted in its
// preview (where the user may choose other columns), or null: after showing why the file
// cannot be read (its name, the line and what is wrong), or after Cancel. The window then keeps
// what it shows.
std::shared_ptr<const Measurement> importMeasurementFile(const QString &fileName, QWidget *parent);

// The file filter of the import dialog.
QString measurementFileFilter();

} // namespace quorvane
