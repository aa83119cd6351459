// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save As > Picture: each chart saved at its own size, as PNG, PDF or SVG by the name's
// extension and as a BMP whatever other name it has.

#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"
#include "gui/window_shell.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

using PictureItem = QAction *MainWindow::MenuActions::*;

// File > Save As > Picture's items, one per chart.
const PictureItem pictureItems[]
    = {&MainWindow::MenuActions::saveCarrierPicture, &MainWindow::MenuActions::saveFermiPicture,
       &MainWindow::MenuActions::saveBandgapPicture};

// A sweep of 100 K to 1000 K against 1000/T, the axis shown at start.
void fillInverse(ChartSeries &series, double valueAt1000K)
{
    // Counting t down makes x = 1000/t rise, from 1 at 1000 K to 10 at 100 K, in ten points. The
    // value is proportional to t: 1e16 at 1000 K gives 1e15 at 100 K.
    std::vector<QPointF> points;
    for (int t = 1000; t >= 100; t -= 100)
        points.emplace_back(1000.0 / t, valueAt1000K * t / 1000.0);
    series.setPoints(points);
}

struct ColourCount
{
    int red = 0;
    int blue = 0;
    int black = 0;
};

// Sorts pixels into three classes that exclude each other, so the order of the tests does not
// matter. A pixel between the classes counts nowhere, and a picture that failed to load has no
// pixels and gives three zeros.
ColourCount countColours(const QImage &picture)
{
    ColourCount count;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The limits leave out blended edge pixels: pure red (255, 0, 0) counts, but red half
            // mixed with white, about (255, 128, 128), does not, since its green is not below 80.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++count.red;
            else if (c.blue() > 200 && c.red() < 80 && c.green() < 80)
                ++count.blue;
            else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++count.black;
        }
    }
    return count;
}

} // namespace

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls these two by name around each data row, not just each test, so no row sees
    // another's window, answers or files.
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending; the
    // names must stay in step.
    void pictureIsABitmapOfTheChartAtItsOwnSize_data();
    void pictureIsABitmapOfTheChartAtItsOwnSize();
    void vectorPictureIsTheChartAtItsOwnSize_data();
    void vectorPictureIsTheChartAtItsOwnSize();
    void dialogOffersTheWrittenFormatsAfterItsFirstFilter();
    void pictureShowsTheActiveCurvesOnly_data();
    void pictureShowsTheActiveCurvesOnly();
    void savingOverAnExistingFileWarnsOnceThenReplaces_data();
    void savingOverAnExistingFileWarnsOnceThenReplaces();
    void cancelledSaveWritesNothing();
    void failedSaveSaysWhichFile();

private:
    // Holds the answers and the record of the dialogs: a test puts paths into fileNames before
    // triggering an item, then reads initialNames, filters, messages and captions.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestPictureExport::init()
{
    // The scripted dialogs are made before the window and outlive it, so they are in place for the
    // window's whole life.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<MainWindow>();
    m_folder = std::make_unique<QTemporaryDir>();
    // A failed check here makes QTest skip the test function for this row, so the tests can rely
    // on the folder and an exposed window.
    QVERIFY(m_folder->isValid());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Points are put straight into the series, so there are curves to draw without a calculation.
    // At 1000/T = 1 to 10 the electron line falls from 1e16 to 1e15 and the hole line from 1e12 to
    // 1e11.
    fillInverse(series(*m_form, "inverseElectronLine"), 1e16);
    fillInverse(series(*m_form, "inverseHoleLine"), 1e12);
    fillInverse(series(*m_form, "inverseFermiLine"), 0.9);
    fillInverse(series(*m_form, "inverseBandgapLine"), 1.1);
}

void TestPictureExport::cleanup()
{
    // The reverse of the order in init for window and dialogs. Without these resets the next init
    // would build its new dialogs while the old ones still existed, as the assignment frees the
    // old object only after the new one is made.
    m_form.reset();
    m_dialogs.reset();
    m_folder.reset();
}

void TestPictureExport::pictureIsABitmapOfTheChartAtItsOwnSize_data()
{
    // Chart numbers count from 1. Rows in view leave designedSize invalid, because the test then
    // takes the size from the chart itself.
    QTest::addColumn<int>("chartNumber");
    QTest::addColumn<bool>("inView");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("designedSize");
    QTest::addColumn<QByteArray>("format");

    // A chart in view is saved at the size it shows; one never shown yet at its designed size.
    QTest::newRow("carrier chart in view as .bmp")
        << 1 << true << "carriers.bmp" << QSize() << QByteArray("BMP");
    QTest::newRow("Fermi chart in view as .jpg")
        << 2 << true << "fermi.jpg" << QSize() << QByteArray("JPEG");
    QTest::newRow("carrier chart not in view as .bmp")
        << 1 << false << "carriers.bmp" << QSize(521, 385) << QByteArray("BMP");
    QTest::newRow("Fermi chart not in view as .jpg")
        << 2 << false << "fermi.jpg" << QSize(521, 377) << QByteArray("JPEG");
    QTest::newRow("band gap chart not in view as .JPEG")
        << 3 << false << "gap.JPEG" << QSize(521, 377) << QByteArray("JPEG");
    // Only the last extension decides: a .jpg in the middle of the name must not make this a JPEG.
    QTest::newRow("carrier chart not in view as .jpg.bmp")
        << 1 << false << "carriers.jpg.bmp" << QSize(521, 385) << QByteArray("BMP");
    // The icon name is kept, but the content expected is a plain BMP.
    QTest::newRow("band gap chart not in view as .ico")
        << 3 << false << "gap.ico" << QSize(521, 377) << QByteArray("BMP");
    // The name must stay bare: the folder listing in the test would show an extension added to it.
    QTest::newRow("band gap chart without extension")
        << 3 << false << "gap" << QSize(521, 377) << QByteArray("BMP");
    QTest::newRow("band gap chart as .png.bmp")
        << 3 << false << "gap.png.bmp" << QSize(521, 377) << QByteArray("BMP");
    QTest::newRow("carrier chart in view as .png")
        << 1 << true << "carriers.png" << QSize() << QByteArray("PNG");
    QTest::newRow("Fermi chart not in view as .PNG")
        << 2 << false << "fermi.PNG" << QSize(521, 377) << QByteArray("PNG");
}

void TestPictureExport::pictureIsABitmapOfTheChartAtItsOwnSize()
{
    QFETCH(int, chartNumber);
    QFETCH(bool, inView);
    QFETCH(QString, fileName);
    QFETCH(QSize, designedSize);
    QFETCH(QByteArray, format);
    Chart *const charts[]
        = {&m_form->chartPanel().carrierChart(), &m_form->chartPanel().fermiChart(),
           &m_form->chartPanel().bandgapChart()};
    // This array and pictureItems list the charts in the same order, so one index serves both:
    // number 2 gives index 1, the Fermi chart and its menu item. A change to one order needs the
    // same change to the other.
    Chart *chart = charts[chartNumber - 1];
    if (inView) {
        showPage(m_form.get(), QStringLiteral("Fig,(Temperature dependence)"));
        // The chart's page is found through its parent widget, so each chart must sit directly on
        // its page; otherwise indexOf gives -1.
        showChartPage(*m_form, chartPages(*m_form)->indexOf(chart->parentWidget()));
        QTRY_VERIFY(chart->isVisible());
        // Delivers pending events, such as a resize from the page change, before the size is read
        // below.
        QCoreApplication::processEvents();
    }
    const QSize size = inView ? chart->size() : designedSize;
    const QString path = m_folder->filePath(fileName);
    m_dialogs->fileNames = {path};

    (m_form->menuActions().*pictureItems[chartNumber - 1])->trigger();

    // The dialog proposes *.bmp whatever format is then chosen. No message may appear, as the
    // folder is new and holds no file of that name.
    QCOMPARE(m_dialogs->initialNames, QStringList {QStringLiteral("*.bmp")});
    QCOMPARE(m_dialogs->messages, QStringList {});
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList {fileName});
    // The content is judged by its first bytes, since the name may say something else. The escape
    // \x89 ends at the P, which is no hex digit.
    const QByteArray signature = format == "PNG" ? QByteArray("\x89PNG\r\n")
        : format == "JPEG"                       ? QByteArray("\xff\xd8\xff")
                                                 : QByteArray("BM");
    QVERIFY(fileBytes(path).startsWith(signature));
    // The format is passed because the name may be no guide: gap and gap.ico both hold a BMP. An
    // unreadable file gives a null image, whose size of 0 x 0 fails the next check.
    const QImage picture(path, format.constData());
    QCOMPARE(picture.size(), size);
    // Drawn, not blank: white ground with dark axes, titles and curves.
    const ColourCount colours = countColours(picture);
    QVERIFY(colours.black > 500);
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
}

void TestPictureExport::vectorPictureIsTheChartAtItsOwnSize_data()
{
    QTest::addColumn<int>("chartNumber");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("signature");
    // How the picture states its size, and what only a drawn chart has.
    QTest::addColumn<QByteArray>("sizeText");
    QTest::addColumn<QByteArray>("drawingText");

    // No chart is brought into view here, so the designed sizes apply. A PDF page is measured in
    // points, one for each chart pixel: 521 x 385 pixels become a MediaBox of 521 x 385.
    QTest::newRow("carrier chart as .pdf")
        << 1 << "carriers.pdf" << QByteArray("%PDF-")
        << QByteArray("/MediaBox [0 0 521.000000 385.000000]") << QByteArray("/Font");
    QTest::newRow("Fermi chart as .PDF")
        << 2 << "fermi.PDF" << QByteArray("%PDF-")
        << QByteArray("/MediaBox [0 0 521.000000 377.000000]") << QByteArray("/Font");
    QTest::newRow("band gap chart as .svg")
        << 3 << "gap.svg" << QByteArray("<?xml") << QByteArray("viewBox=\"0 0 521 377\"")
        << QByteArray("<polyline");
    QTest::newRow("carrier chart as .Svg")
        << 1 << "carriers.Svg" << QByteArray("<?xml") << QByteArray("viewBox=\"0 0 521 385\"")
        << QByteArray("<polyline");
}

void TestPictureExport::vectorPictureIsTheChartAtItsOwnSize()
{
    QFETCH(int, chartNumber);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, sizeText);
    QFETCH(QByteArray, drawingText);
    const QString path = m_folder->filePath(fileName);
    m_dialogs->fileNames = {path};

    (m_form->menuActions().*pictureItems[chartNumber - 1])->trigger();

    QCOMPARE(m_dialogs->messages, QStringList {});
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList {fileName});
    const QByteArray bytes = fileBytes(path);
    QVERIFY2(bytes.startsWith(signature), bytes.left(16).constData());
    // This is a search in the raw bytes, so it works only while the writer leaves this text
    // uncompressed. A failure prints the start of the file, where the size is expected.
    QVERIFY2(bytes.contains(sizeText), bytes.left(2000).constData());
    // Axes, ticks, titles and curves, not an empty page.
    QVERIFY(bytes.contains(drawingText));
    QVERIFY2(bytes.size() > 4000, qPrintable(QString::number(bytes.size())));
}

void TestPictureExport::dialogOffersTheWrittenFormatsAfterItsFirstFilter()
{
    m_form->menuActions().saveCarrierPicture->trigger(); // answered "cancelled"
    QCOMPARE(m_dialogs->filters.size(), 1);
    // Two semicolons separate the filters in Qt's form; single ones occur inside the first
    // filter's own text.
    const QStringList filters = Dialogs::qtFilter(m_dialogs->filters.first()).split(";;");

    QCOMPARE(filters.mid(0, 4),
             (QStringList {QStringLiteral("All File(*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf) "
                                          "(*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)"),
                           QStringLiteral("PNG image file (*.png) (*.png)"),
                           QStringLiteral("PDF document (*.pdf) (*.pdf)"),
                           QStringLiteral("SVG image file (*.svg) (*.svg)")}));
    // Takes all that remains, so a filter added at the end fails here too. EMF and WMF occur in
    // the first filter but get no entry of their own.
    QCOMPARE(filters.mid(4),
             (QStringList {QStringLiteral("JPEG image file(*.jpg) (*.jpg)"),
                           QStringLiteral("JPEG image file (*.jpeg) (*.jpeg)"),
                           QStringLiteral("Bitmap (*.bmp) (*.bmp)"),
                           QStringLiteral("Icon (*.ico) (*.ico)")}));
}

void TestPictureExport::pictureShowsTheActiveCurvesOnly_data()
{
    QTest::addColumn<bool>("electronShown");

    QTest::newRow("electron and hole lines on") << true;
    QTest::newRow("electron line off") << false;
}

void TestPictureExport::pictureShowsTheActiveCurvesOnly()
{
    QFETCH(bool, electronShown);
    // Electrons are counted as blue and holes as red. The hole line stays on in both rows, which
    // shows that a missing blue is not just an empty chart.
    setChecked(checkBox(*m_form, "electron"), electronShown);
    const QString path = m_folder->filePath(QStringLiteral("carriers.bmp"));
    m_dialogs->fileNames = {path};

    m_form->menuActions().saveCarrierPicture->trigger();

    // BMP keeps pixels exact, so no compression noise shifts a colour across the limits of
    // countColours.
    QVERIFY(fileBytes(path).startsWith("BM"));
    const ColourCount colours = countColours(QImage(path, "BMP"));
    QVERIFY2(colours.red > 100, qPrintable(QString::number(colours.red)));
    QCOMPARE(colours.blue > 100, electronShown);
    // The comparison above would still accept up to 100 blue pixels; with the line off there must
    // be none.
    if (!electronShown)
        QCOMPARE(colours.blue, 0);
}

void TestPictureExport::savingOverAnExistingFileWarnsOnceThenReplaces_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("signature");

    QTest::newRow("bmp") << "fermi.bmp" << QByteArray("BM");
    QTest::newRow("png") << "fermi.png" << QByteArray("\x89PNG");
    QTest::newRow("pdf") << "fermi.pdf" << QByteArray("%PDF-");
    QTest::newRow("svg") << "fermi.svg" << QByteArray("<?xml");
}

void TestPictureExport::savingOverAnExistingFileWarnsOnceThenReplaces()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, signature);
    const QString path = m_folder->filePath(fileName);
    // The old text begins with none of the signatures, so finding one later proves that the
    // content was replaced.
    QVERIFY(writeFile(path, QByteArrayLiteral("not a picture")));
    m_dialogs->fileNames = {path};

    m_form->menuActions().saveFermiPicture->trigger();

    QCOMPARE(m_dialogs->messages, QStringList {QStringLiteral("Same file name")});
    QCOMPARE(m_dialogs->captions, QStringList {QStringLiteral("Error")});
    QVERIFY(fileBytes(path).startsWith(signature));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList {fileName});
}

void TestPictureExport::cancelledSaveWritesNothing()
{
    runDefaultExample(*m_form);
    // This earlier save must leave no trace in the test's folder or in the recorded names: the
    // checks below expect an empty folder and one name, that of the picture dialog.
    saveDataInPassing(*m_form, *m_dialogs, QStringLiteral("earlier.txt"));

    // No path is waiting in fileNames, so the dialog counts as cancelled.
    m_form->menuActions().saveBandgapPicture->trigger();

    QCOMPARE(m_dialogs->initialNames.size(), 1);
    QCOMPARE(m_dialogs->messages, QStringList {});
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList {});
}

void TestPictureExport::failedSaveSaysWhichFile()
{
    // An ordinary file stands where the path needs a folder, so opening the path fails with
    // ENOTDIR. Unlike a write-protected folder, this also stops a user with full rights.
    const QString notAFolder = m_folder->filePath(QStringLiteral("plain-file"));
    QVERIFY(writeFile(notAFolder, QByteArrayLiteral("x")));
    const QString path = notAFolder + QStringLiteral("/carriers.bmp");
    m_dialogs->fileNames = {path};

    m_form->menuActions().saveCarrierPicture->trigger();

    QCOMPARE(m_dialogs->messages.size(), 1);
    // The reason comes from strerror, as its wording depends on the system and locale. Passing
    // both texts to one arg call keeps a %2 within the path from being replaced.
    QCOMPARE(
        m_dialogs->messages.first(),
        QStringLiteral("Cannot save \"%1\": %2.")
            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(ENOTDIR))));
    QCOMPARE(m_dialogs->captions.first(), errorCaption());
    QCOMPARE(fileBytes(notAFolder), QByteArrayLiteral("x"));
}

// Supplies main with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
