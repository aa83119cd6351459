// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save As > Picture: the three charts as bitmaps, or as PNG, JPEG, PDF or SVG by the name.
#include "gui/files/picture_commands.h"

#include "gui/files/file_saving.h"
#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/file_dialog.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>


namespace quorvane {

namespace {

// The size a chart is drawn at: the size it has on screen. A chart on a page not in view may
// never have been laid out, so its size would mean nothing: its designed size is used instead.
QSize pictureSize(const Chart &chart, const QSize &designedSize)
{
    return chart.isVisible() ? chart.size() : designedSize;
}

QImage chartImage(Chart &chart, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    chart.render(picture, size, Chart::Rendering::Raster);
    return picture;
}

// A one-page PDF whose page is the picture's size in points.
QByteArray chartPdf(Chart &chart, const QSize &size)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setPageSize(
            QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Texts take the share of the picture they take of the chart on screen.
        writer.setResolution(chart.logicalDpiY());
        chart.render(writer, size, Chart::Rendering::VectorPage);
    }
    return buffer.data();
}

QByteArray chartSvg(Chart &chart, const QSize &size)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(chart.logicalDpiY());
        chart.render(generator, size, Chart::Rendering::Vector);
    }
    return buffer.data();
}

bool writeBytes(QIODevice &device, const QByteArray &bytes)
{
    return !bytes.isEmpty() && device.write(bytes) == bytes.size();
}

// The picture's writer, chosen by how the name ends: PNG, JPEG, PDF and SVG by their extension
// in any case, a BMP for every other name, whatever its extension.
std::function<bool(QIODevice &)> pictureWriter(Chart &chart, const QSize &size,
                                               const QString &fileName)
{
    const auto endsWith = [&fileName](QLatin1StringView suffix) {
        return fileName.endsWith(suffix, Qt::CaseInsensitive);
    };
    if (endsWith(QLatin1StringView(".pdf"))) {
        return [bytes = chartPdf(chart, size)](QIODevice &device) {
            return writeBytes(device, bytes);
        };
    }
    if (endsWith(QLatin1StringView(".svg"))) {
        return [bytes = chartSvg(chart, size)](QIODevice &device) {
            return writeBytes(device, bytes);
        };
    }
    const char *format = "BMP";
    if (endsWith(QLatin1StringView(".png")))
        format = "PNG";
    else if (endsWith(QLatin1StringView(".jpg")) || endsWith(QLatin1StringView(".jpeg")))
        format = "JPEG";
    return [picture = chartImage(chart, size), format](QIODevice &device) {
        return picture.save(&device, format);
    };
}

} // namespace

void saveChartPicture(Chart &chart, const QSize &designedSize, FileDialog &dialog)
{
    dialog.setFileName(QStringLiteral("*.bmp"));
    if (!dialog.exec())
        return;
    const QString fileName = dialog.fileName();
    warnIfFileExists(fileName);
    saveFileAtomically(fileName, pictureWriter(chart, pictureSize(chart, designedSize), fileName));
}

} // namespace quorvane
