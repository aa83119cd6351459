// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File > Save As > Picture, as a function of what it needs.

#include <QSize>
#include <QString>

namespace quorvane {

class Chart;
class FileDialog;

// Asks for a name with `dialog` and saves `chart` as a picture of the format the name tells,
// at the chart's size on screen, or at `designedSize` while it was never laid out.
void saveChartPicture(Chart &chart, const QSize &designedSize, FileDialog &dialog);

} // namespace quorvane
