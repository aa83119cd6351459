// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/measurement_import.h"

#include "gui/files/file_saving.h"
#include "gui/files/measurement_preview.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QFileInfo>

#include <variant>

namespace quorvane {

// Reads the file first and opens the preview only if that worked. The result is taken from the
// preview rather than from the first reading, since the user may have changed the columns there.
std::shared_ptr<const Measurement> importMeasurementFile(const QString &fileName, QWidget *parent)
{
    const QString shownName = QFileInfo(fileName).fileName();
    auto read = readMeasurementFileAs(toStd(fileName), toStd(shownName), std::nullopt);
    if (const auto *error = std::get_if<MeasurementError>(&read)) {
        showFileError(fromStd(measurementErrorText(*error)));
        return nullptr;
    }
    MeasurementPreview preview(fileName, shownName, std::get<MeasurementReading>(std::move(read)),
                               parent);
    // Accepting is not enough, as the columns chosen last may give no usable reading.
    if (!Dialogs::instance().runDialog(preview) || !preview.readingUsable())
        return nullptr;
    return std::make_shared<const Measurement>(preview.reading().measurement);
}

QString measurementFileFilter()
{
    // Label and patterns alternate, separated by bars, with semicolons between patterns; this
    // differs from Qt's own filter syntax.
    return QStringLiteral("Measurement (*.csv;*.txt;*.dat)|*.csv;*.txt;*.dat|All files (*)|*");
}

} // namespace quorvane
