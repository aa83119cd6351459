// File > Save As > Picture: the three charts as bitmaps.
#include "gui/main_window.h"

#include "gui/files/file_saving.h"

#include <QIODevice>
#include <QImage>

#include <qcustomplot.h>

using namespace quorvane;

namespace {

// Lays the plot out at `size` so that the axis fit below measures the picture's plot area.
void layOutAt(QCustomPlot &plot, const QSize &size)
{
    plot.setViewport(QRect(QPoint(0, 0), size));
    QCPLayoutGrid *layout = plot.plotLayout();
    layout->update(QCPLayoutElement::upPreparation);
    layout->update(QCPLayoutElement::upMargins);
    layout->update(QCPLayoutElement::upLayout);
}

// The chart as it draws itself, on white, at the size it has on screen. A chart on a page not
// in view may never have been laid out, so its size would mean nothing: it is drawn at its
// designed size instead.
QImage chartPicture(Chart &chart, const QSize &designedSize)
{
    const QSize size = chart.isVisible() ? chart.size() : designedSize;
    QCustomPlot &plot = *chart.plot();
    const QRect screenViewport = plot.viewport();
    layOutAt(plot, size);
    chart.Rescale();

    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QCPPainter painter(&picture);
    plot.toPainter(&painter, size.width(), size.height());
    painter.end();

    plot.setViewport(screenViewport);
    plot.replot(QCustomPlot::rpQueuedReplot);
    return picture;
}

// Always a BMP, whatever the extension of the chosen name.
void saveChartPicture(Chart &chart, const QSize &designedSize, FileDialog &dialog,
                      QString &lastFileName)
{
    dialog.FileName = QStringLiteral("*.bmp");
    if (!dialog.Execute())
        return;
    lastFileName = dialog.FileName;
    warnIfFileExists(lastFileName);
    const QImage picture = chartPicture(chart, designedSize);
    saveFileAtomically(lastFileName,
                       [&picture](QIODevice &device) { return picture.save(&device, "BMP"); });
}

const QSize carrierChartSize(521, 385);
const QSize energyChartSize(521, 377);

} // namespace

void MainWindow::saveCarrierPicture()
{
    saveChartPicture(*carrierChart, carrierChartSize, savePictureDialog, lastFileName);
}

void MainWindow::saveFermiPicture()
{
    saveChartPicture(*fermiChart, energyChartSize, savePictureDialog, lastFileName);
}

void MainWindow::saveBandgapPicture()
{
    saveChartPicture(*bandgapChart, energyChartSize, savePictureDialog, lastFileName);
}
