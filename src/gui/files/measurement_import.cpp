// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/measurement_import.h"

#include "gui/files/file_saving.h"
#include "gui/toolkit/text_conversion.h"

#include <QFileInfo>

#include <variant>

namespace quorvane {

std::shared_ptr<const Measurement> readMeasurementNamed(const QString &fileName)
{
    auto parsed = readMeasurementFile(toStd(fileName), toStd(QFileInfo(fileName).fileName()));
    if (const auto *error = std::get_if<MeasurementError>(&parsed)) {
        showFileError(fromStd(measurementErrorText(*error)));
        return nullptr;
    }
    return std::make_shared<const Measurement>(std::get<Measurement>(std::move(parsed)));
}

QString measurementFileFilter()
{
    return QStringLiteral("Measurement (*.csv;*.txt;*.dat)|*.csv;*.txt;*.dat|All files (*)|*");
}

} // namespace quorvane
