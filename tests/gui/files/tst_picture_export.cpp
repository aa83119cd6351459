// File > Save As > Picture: each chart saved as a BMP at its own size, whatever the name.

#include "gui/files/io_test_support.h"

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

using PictureCommand = void (MainWindow::*)();

const PictureCommand pictureCommands[]
    = {&MainWindow::saveCarrierPicture, &MainWindow::saveFermiPicture,
       &MainWindow::saveBandgapPicture};

// A sweep of 100 K to 1000 K against 1000/T, the axis shown at start.
void fillInverse(ChartSeries &series, double valueAt1000K)
{
    for (int t = 1000; t >= 100; t -= 100)
        series.AddXY(1000.0 / t, valueAt1000K * t / 1000.0);
}

struct ColourCount
{
    int red = 0;
    int blue = 0;
    int black = 0;
};

ColourCount countColours(const QImage &picture)
{
    ColourCount count;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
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
    void init();
    void cleanup();

    void pictureIsABitmapOfTheChartAtItsOwnSize_data();
    void pictureIsABitmapOfTheChartAtItsOwnSize();
    void pictureShowsTheActiveCurvesOnly_data();
    void pictureShowsTheActiveCurvesOnly();
    void savingOverAnExistingFileWarnsOnceThenReplaces();
    void cancelledSaveWritesNothing();
    void failedSaveSaysWhichFile();

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestPictureExport::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<MainWindow>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    fillInverse(*m_form->inverseElectronLine, 1e16);
    fillInverse(*m_form->inverseHoleLine, 1e12);
    fillInverse(*m_form->inverseFermiLine, 0.9);
    fillInverse(*m_form->inverseBandgapLine, 1.1);
}

void TestPictureExport::cleanup()
{
    m_form.reset();
    m_dialogs.reset();
    m_folder.reset();
}

void TestPictureExport::pictureIsABitmapOfTheChartAtItsOwnSize_data()
{
    QTest::addColumn<int>("chartNumber");
    QTest::addColumn<bool>("inView");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("designedSize");

    // A chart in view is saved at the size it shows; one never shown yet at its designed size.
    QTest::newRow("carrier chart in view as .bmp") << 1 << true << "carriers.bmp" << QSize();
    QTest::newRow("Fermi chart in view as .jpg") << 2 << true << "fermi.jpg" << QSize();
    QTest::newRow("carrier chart not in view as .bmp")
        << 1 << false << "carriers.bmp" << QSize(521, 385);
    QTest::newRow("Fermi chart not in view as .jpg")
        << 2 << false << "fermi.jpg" << QSize(521, 377);
    QTest::newRow("band gap chart not in view as .ico")
        << 3 << false << "gap.ico" << QSize(521, 377);
    QTest::newRow("band gap chart without extension") << 3 << false << "gap" << QSize(521, 377);
}

void TestPictureExport::pictureIsABitmapOfTheChartAtItsOwnSize()
{
    QFETCH(int, chartNumber);
    QFETCH(bool, inView);
    QFETCH(QString, fileName);
    QFETCH(QSize, designedSize);
    Chart *const charts[] = {m_form->carrierChart, m_form->fermiChart, m_form->bandgapChart};
    Chart *chart = charts[chartNumber - 1];
    if (inView) {
        m_form->pages->setCurrentWidget(m_form->figuresPage);
        m_form->chartPages->setCurrentIndex(m_form->chartPages->indexOf(chart->parentWidget()));
        QTRY_VERIFY(chart->isVisible());
        QCoreApplication::processEvents();
    }
    const QSize size = inView ? chart->size() : designedSize;
    const QString path = m_folder->filePath(fileName);
    m_dialogs->fileNames = {path};

    (m_form.get()->*pictureCommands[chartNumber - 1])();

    QCOMPARE(m_dialogs->initialNames, QStringList {QStringLiteral("*.bmp")});
    QCOMPARE(m_dialogs->messages, QStringList {});
    QCOMPARE(m_form->lastFileName, path);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList {fileName});
    QVERIFY(fileBytes(path).startsWith("BM"));
    const QImage picture(path, "BMP");
    QCOMPARE(picture.size(), size);
    // Drawn, not blank: white ground with dark axes, titles and curves.
    const ColourCount colours = countColours(picture);
    QVERIFY(colours.black > 500);
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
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
    m_form->electronCheck->setChecked(electronShown);
    const QString path = m_folder->filePath(QStringLiteral("carriers.jpg"));
    m_dialogs->fileNames = {path};

    m_form->saveCarrierPicture();

    QVERIFY(fileBytes(path).startsWith("BM"));
    const ColourCount colours = countColours(QImage(path, "BMP"));
    QVERIFY2(colours.red > 100, qPrintable(QString::number(colours.red)));
    QCOMPARE(colours.blue > 100, electronShown);
    if (!electronShown)
        QCOMPARE(colours.blue, 0);
}

void TestPictureExport::savingOverAnExistingFileWarnsOnceThenReplaces()
{
    const QString path = m_folder->filePath(QStringLiteral("fermi.bmp"));
    QVERIFY(writeFile(path, QByteArrayLiteral("not a picture")));
    m_dialogs->fileNames = {path};

    m_form->saveFermiPicture();

    QCOMPARE(m_dialogs->messages, QStringList {QStringLiteral("Same file name")});
    QCOMPARE(m_dialogs->captions, QStringList {QStringLiteral("Error")});
    QCOMPARE(QImage(path, "BMP").size(), QSize(521, 377));
}

void TestPictureExport::cancelledSaveWritesNothing()
{
    m_form->lastFileName = QStringLiteral("earlier.txt");

    m_form->saveBandgapPicture();

    QCOMPARE(m_dialogs->initialNames.size(), 1);
    QCOMPARE(m_dialogs->messages, QStringList {});
    QCOMPARE(m_form->lastFileName, QStringLiteral("earlier.txt"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList {});
}

void TestPictureExport::failedSaveSaysWhichFile()
{
    const QString notAFolder = m_folder->filePath(QStringLiteral("plain-file"));
    QVERIFY(writeFile(notAFolder, QByteArrayLiteral("x")));
    const QString path = notAFolder + QStringLiteral("/carriers.bmp");
    m_dialogs->fileNames = {path};

    m_form->saveCarrierPicture();

    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(
        m_dialogs->messages.first(),
        QStringLiteral("Cannot save \"%1\": %2.")
            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(ENOTDIR))));
    QCOMPARE(m_dialogs->captions.first(), errorCaption());
    QCOMPARE(fileBytes(notAFolder), QByteArrayLiteral("x"));
}

QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
