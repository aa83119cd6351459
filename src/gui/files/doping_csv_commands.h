// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvane {

class DopingResultModel;
class FileDialog;

// File > Save As > Doping sweep (CSV): the doping page's rows, as `quorvane-batch --sweep
// --format csv` writes them, to a file the dialog names.
void saveDopingCsv(const DopingResultModel &results, FileDialog &dialog);

} // namespace quorvane
