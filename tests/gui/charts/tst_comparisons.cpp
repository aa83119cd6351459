// SPDX-License-Identifier: GPL-3.0-or-later
// What the charts compare the model with, from the user's side: an imported measurement's
// points, references kept from earlier runs, and the activation energy over a selected range.
#include "core/measurement.h"
#include "core/number_format.h"
#include "gui/charts/form_probe.h"
#include "gui/charts/reference_curves.h"
#include "gui/comparison/comparison_store.h"
#include "gui/files/io_test_support.h"
#include "gui/settings/impurity_panel.h"
#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/toolkit/dialogs.h"
#include "gui/window_shell.h"
#include "test_helpers.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <qcustomplot.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Three temperatures out of order, both carriers.
const char measuredText[] = "# a sample\n"
                            "T[K],n[cm^-3],p[cm^-3]\n"
                            "300,1e16,2e4\n"
                            "100,5e15,1e-10\n"
                            "200,8e15,3\n";

// The active series of `chart` with this legend name.
std::vector<ChartSeries *> shownNamed(const Chart &chart, const QString &name)
{
    std::vector<ChartSeries *> found;
    for (int position = 0; position < chart.seriesCount(); ++position) {
        auto &series = const_cast<Chart &>(chart).seriesAt(position);
        if (series.legendName() == name && series.isActive())
            found.push_back(&series);
    }
    return found;
}

std::vector<QPointF> pointsOf(const ChartSeries &series)
{
    std::vector<QPointF> points;
    for (int index = 0; index < series.count(); ++index)
        points.emplace_back(series.xAt(index), series.yAt(index));
    return points;
}

// The series drawn behind the live curves: the references'.
std::vector<ChartSeries *> shownBehind(const Chart &chart)
{
    std::vector<ChartSeries *> found;
    for (int position = 0; position < chart.seriesCount(); ++position) {
        auto &series = const_cast<Chart &>(chart).seriesAt(position);
        if (series.isActive() && series.graph()->layer()->name() == QLatin1String("behind"))
            found.push_back(&series);
    }
    return found;
}

// Lines nobody can pick in front of the curves: the fitted slopes.
int slopeLinesShown(const Chart &chart)
{
    int shown = 0;
    for (int position = 0; position < chart.seriesCount(); ++position) {
        const ChartSeries &series = chart.seriesAt(position);
        shown += series.isActive() && !series.isPickable()
            && series.graph()->layer()->name() == QLatin1String("main");
    }
    return shown;
}

// -k d ln(n)/d(1/T) in meV by least squares, in long double over the points in [low, high]:
// the slope as a textbook writes it, sums of deviations from the means.
double slopeEnergyMeV(const std::vector<double> &T, const std::vector<double> &n, double low,
                      double high)
{
    // The program's constants: k_B / q in eV/K.
    const long double kEV = 1.38066e-23L / 1.60218e-19L;
    long double meanX = 0;
    long double meanY = 0;
    int count = 0;
    for (std::size_t i = 0; i < T.size(); ++i) {
        if (T[i] >= low && T[i] <= high) {
            meanX += 1.0L / T[i];
            meanY += std::log(static_cast<long double>(n[i]));
            ++count;
        }
    }
    meanX /= count;
    meanY /= count;
    long double sxy = 0;
    long double sxx = 0;
    for (std::size_t i = 0; i < T.size(); ++i) {
        if (T[i] >= low && T[i] <= high) {
            const long double dx = 1.0L / T[i] - meanX;
            sxy += dx * (std::log(static_cast<long double>(n[i])) - meanY);
            sxx += dx * dx;
        }
    }
    return double(-kEV * (sxy / sxx) * 1000);
}

// The energy the status line gives for `what` ("n", "measured n"), or NaN.
double energyInReadOut(const QString &text, const QString &what)
{
    const QRegularExpression pattern(QStringLiteral("(?:^|[:,] )")
                                     + QRegularExpression::escape(what)
                                     + QStringLiteral(" ([-0-9.E]+) meV"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

// A point of the plot area where a click finds no series, or a null point.
QPoint spotBesideTheCurves(const Chart &chart)
{
    const QRect area = plotOf(chart)->axisRect()->rect();
    for (int y = area.top() + 10; y < area.bottom(); y += 10) {
        for (int x = area.left() + 10; x < area.right(); x += 10) {
            int seriesIndex = -1;
            int valueIndex = -1;
            if (!chart.hitTest(QPointF(x, y), &seriesIndex, &valueIndex))
                return {x, y};
        }
    }
    return {};
}

} // namespace

class TestComparisons : public QObject, FileWindowFixture
{
    Q_OBJECT

private:
    QString writeMeasurement(const QString &name, const QByteArray &text)
    {
        return writtenFile(*m_folder, name, text);
    }
    void import(const QString &fileName) { importByMenu(*m_form, *m_dialogs, fileName); }
    Chart &carrierChart() const { return m_form->chartPanel().carrierChart(); }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    // The points show as they were measured, on the axis in view, with the carriers shown and
    // while "Measured" is ticked, until All Clear; Fit follows them.
    void importedPointsFollowTheView()
    {
        QVERIFY(!m_form->menuActions().fit->isEnabled());
        import(writeMeasurement("sample.csv", measuredText));
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(m_form->menuActions().fit->isEnabled());
        QVERIFY(checkBox(*m_form, "Measured")->isChecked());
        QCOMPARE(readOut(*m_form), QStringLiteral("Measured: sample.csv, 3 temperatures"));

        auto electrons = shownNamed(carrierChart(), "Measured n");
        QCOMPARE(electrons.size(), std::size_t(1));
        QCOMPARE(pointsOf(*electrons[0]),
                 (std::vector<QPointF> {
                     {1000.0 / 300, 1e16}, {1000.0 / 200, 8e15}, {1000.0 / 100, 5e15}}));
        QCOMPARE(shownNamed(carrierChart(), "Measured p").size(), std::size_t(1));

        setChecked(radioButton(*m_form, "Temperature Linear"), true);
        electrons = shownNamed(carrierChart(), "Measured n");
        QCOMPARE(electrons.size(), std::size_t(1));
        QCOMPARE(pointsOf(*electrons[0]),
                 (std::vector<QPointF> {{100, 5e15}, {200, 8e15}, {300, 1e16}}));

        setChecked(checkBox(*m_form, "hole"), false);
        QCOMPARE(shownNamed(carrierChart(), "Measured p").size(), std::size_t(0));
        setChecked(checkBox(*m_form, "Measured"), false);
        QCOMPARE(shownNamed(carrierChart(), "Measured n").size(), std::size_t(0));
        setChecked(checkBox(*m_form, "Measured"), true);

        m_form->menuActions().allClear->trigger();
        QVERIFY(!m_form->comparisons().measurement());
        QCOMPARE(shownNamed(carrierChart(), "Measured n").size(), std::size_t(0));
        QVERIFY(!checkBox(*m_form, "Measured")->isEnabled());
        QVERIFY(!m_form->menuActions().fit->isEnabled());
    }

    // The status line names what was imported: the sample a Hall system's export names, with
    // the rows it left out, or else the file.
    void statusNamesTheMeasurement_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        QTest::newRow("Hall export, one ERROR row")
            << fixturePath("hall_typed_latin1.txt")
            << "Measured: sample 7, 2 temperatures (1 row with ERROR left out)";
        QTest::newRow("Hall export, field sweep")
            << fixturePath("hall_field_sweep.txt") << "Measured: sample 7, 2 temperatures";
        QTest::newRow("table") << examplePath("si_hall.csv")
                               << "Measured: si_hall.csv, 40 temperatures";
    }
    void statusNamesTheMeasurement()
    {
        QFETCH(QString, file);
        import(file);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('|')));
        QTEST(readOut(*m_form), "status");
        QTEST(m_form->comparisons().measurementSummary(), "status");
    }

    // The import dialog's file types read as their descriptions, each pattern once.
    void importDialogNamesEachPatternOnce()
    {
        m_form->menuActions().importMeasurement->trigger(); // answered "cancelled"
        QCOMPARE(m_dialogs->filters.size(), 1);
        // Qt's own dialog, whose file-type list a test can read.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QStringList shown;
        const std::function<void()> readAndClose = [&shown, &readAndClose] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, readAndClose);
                return;
            }
            if (const auto *types = dialog->findChild<QComboBox *>("fileTypeCombo")) {
                for (int index = 0; index < types->count(); ++index)
                    shown.append(types->itemText(index));
            }
            dialog->reject();
        };
        QTimer::singleShot(0, readAndClose);
        Dialogs real;
        QCOMPARE(real.openFileName(m_dialogs->filters.first(), QString()), QString());
        QCOMPARE(shown,
                 (QStringList {QStringLiteral("Measurement (*.csv;*.txt;*.dat)"),
                               QStringLiteral("All files (*)")}));
    }

    // A bad file says where and why, and the window keeps the measurement it showed.
    void badFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("where");
        // A file without a T column opens the preview instead (tst_measurement_import).
        QTest::newRow("density below 0") << QByteArray("T,n\n300,1e16\n200,-5\n") << "bad.csv:3: ";
        QTest::newRow("a field too many") << QByteArray("T,n\n300,1e16,7\n") << "bad.csv:2: ";
        QTest::newRow("a temperature twice")
            << QByteArray("T,n\n300,1e16\n300,2e16\n") << "bad.csv:3: ";
        QTest::newRow("no rows") << QByteArray("T,n\n") << "bad.csv: ";
    }
    void badFileIsRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, where);
        import(writeMeasurement("sample.csv", measuredText));
        const auto shown = m_form->comparisons().measurement();

        const int previews = m_dialogs->dialogsRun;
        import(writeMeasurement("bad.csv", text));
        QCOMPARE(m_dialogs->dialogsRun, previews);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages[0].contains(where), qPrintable(m_dialogs->messages[0]));
        QCOMPARE(m_form->comparisons().measurement(), shown);
        QCOMPARE(shownNamed(carrierChart(), "Measured n").size(), std::size_t(1));

        // A file that is not there is refused alike.
        import(m_folder->filePath("missing.csv"));
        QCOMPARE(m_dialogs->messages.size(), 2);
        QVERIFY(m_dialogs->messages[1].contains("missing.csv"));
        QCOMPARE(m_form->comparisons().measurement(), shown);
    }

    // The pointer reads a measured point as measured, at its own place.
    void pointerReadsMeasuredPoint()
    {
        import(writeMeasurement("sample.csv", measuredText));
        ChartSeries *holes = shownNamed(carrierChart(), "Measured p").at(0);
        int position = 0;
        while (&carrierChart().seriesAt(position) != holes)
            ++position;
        // On the 1000/T axis the first point is the warmest.
        emit carrierChart().seriesClicked(position, 0);
        QCOMPARE(readOut(*m_form), QStringLiteral("Measured  T: 300[K]        p: 20000[cm^-3]"));
        const ChartSeries &marker = series(*m_form, "carrierMarker");
        QCOMPARE(pointsOf(marker), (std::vector<QPointF> {{1000.0 / 300, 2e4}}));
    }

    void droppedFileIsImported()
    {
        const QString fileName = writeMeasurement("dropped.csv", measuredText);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fileName)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &drop);
        // The import follows the drop's end.
        QVERIFY(!m_form->comparisons().measurement());
        QCoreApplication::processEvents();
        QVERIFY2(m_form->comparisons().measurement(), qPrintable(m_dialogs->messages.join('|')));
        QCOMPARE(m_form->comparisons().measurement()->rowCount(), std::size_t(3));
        QCOMPARE(m_dialogs->dialogsRun, 1);
    }

    // A reference keeps the rows of its run on all three charts and both axes, behind the
    // live curves, while other runs come; at most 8; Clear references takes them away.
    void referencesKeepTheirRuns()
    {
        runDefaultExample(*m_form);
        const auto results = m_form->resultsPanel().resultModel().results();
        const std::vector<ResultRow> kept(results.begin(), results.end());
        m_form->menuActions().keepReference->trigger();
        QCOMPARE(m_form->comparisons().referenceNames(),
                 (QStringList {"Si Sb 1E16 B 10000000000, Boltzmann"}));
        QVERIFY(m_form->menuActions().clearReferences->isEnabled());

        // Another run: the reference still shows the rows it kept.
        m_form->donorPanel().setLevels({{"Sb", "39", "1E17"}});
        m_form->menuActions().run->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        const std::vector<Chart *> charts = m_form->chartPanel().charts();
        QCOMPARE(shownBehind(*charts[0]).size(), std::size_t(2));
        QCOMPARE(shownBehind(*charts[1]).size(), std::size_t(1));
        QCOMPARE(shownBehind(*charts[2]).size(), std::size_t(1));
        const ChartSeries &referenceN = *shownBehind(*charts[0]).at(0);
        QCOMPARE(referenceN.count(), int(kept.size()));
        for (int index = 0; index < referenceN.count(); ++index) {
            const ResultRow &row = kept[kept.size() - 1 - std::size_t(index)];
            QCOMPARE(referenceN.xAt(index), 1000 / row.T);
            QCOMPARE(referenceN.yAt(index), row.n);
        }
        setChecked(radioButton(*m_form, "Temperature Linear"), true);
        const ChartSeries &referenceEf = *shownBehind(*charts[1]).at(0);
        QCOMPARE(referenceEf.xAt(0), kept.front().T);
        QCOMPARE(referenceEf.yAt(0), kept.front().Ef);

        // In pictures too.
        const auto picture = [&charts] {
            QImage image(QSize(521, 385), QImage::Format_RGB32);
            charts[0]->render(image, image.size(), Chart::Rendering::Raster);
            return image;
        };
        const QImage withReference = picture();

        for (int more = 2; more <= 8; ++more)
            m_form->menuActions().keepReference->trigger();
        QCOMPARE(m_form->comparisons().referenceNames().size(), 8);
        QCOMPARE(m_form->comparisons().referenceNames().at(1),
                 QStringLiteral("Si Sb 1E17 B 10000000000, Boltzmann"));
        QCOMPARE(m_form->comparisons().referenceNames().at(2),
                 QStringLiteral("Si Sb 1E17 B 10000000000, Boltzmann (2)"));
        QVERIFY(m_dialogs->messages.isEmpty());
        m_form->menuActions().keepReference->trigger();
        QCOMPARE(m_form->comparisons().referenceNames().size(), 8);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_dialogs->messages[0].contains("At most 8"));

        m_form->menuActions().clearReferences->trigger();
        for (Chart *chart : charts)
            QCOMPARE(shownBehind(*chart).size(), std::size_t(0));
        QVERIFY(!m_form->menuActions().clearReferences->isEnabled());
        QVERIFY(picture() != withReference);
    }

    // File > Open starts the file's run beside what the user brought to compare with: the
    // measurement and the references stay until All Clear.
    void openKeepsMeasurementAndReferences()
    {
        runDefaultExample(*m_form);
        m_form->menuActions().keepReference->trigger();
        import(writeMeasurement("sample.csv", measuredText));
        QVERIFY(m_dialogs->messages.isEmpty());

        m_dialogs->fileNames = {examplePath(QStringLiteral("si_default.txt"))};
        m_form->menuActions().open->trigger();
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('|')));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        QVERIFY(m_form->menuActions().saveAsMenu->isEnabled());

        QVERIFY(m_form->comparisons().measurement());
        QCOMPARE(m_form->comparisons().measurement()->rowCount(), std::size_t(3));
        QCOMPARE(shownNamed(carrierChart(), "Measured n").size(), std::size_t(1));
        QVERIFY(m_form->menuActions().fit->isEnabled());
        QCOMPARE(m_form->comparisons().referenceNames(),
                 (QStringList {"Si Sb 1E16 B 10000000000, Boltzmann"}));
        QCOMPARE(shownBehind(carrierChart()).size(), std::size_t(2));
        QVERIFY(m_form->menuActions().clearReferences->isEnabled());

        m_form->menuActions().allClear->trigger();
        QVERIFY(!m_form->comparisons().measurement());
        QVERIFY(m_form->comparisons().referenceNames().isEmpty());
        QCOMPARE(shownBehind(carrierChart()).size(), std::size_t(0));
        QVERIFY(!m_form->menuActions().fit->isEnabled());
        QVERIFY(!m_form->menuActions().clearReferences->isEnabled());
    }

    // Keep as reference from the menu of a right click beside the curves is the Run menu's
    // command: it says so in the status line, and the mouse coming back over the chart leaves
    // that message.
    void chartMenuKeepsReference()
    {
        runDefaultExample(*m_form);
        showPage(m_form.get(), QStringLiteral("Fig,(Temperature dependence)"));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        carrierChart().redraw();
        QCustomPlot *plot = plotOf(carrierChart());
        const QPoint spot = spotBesideTheCurves(carrierChart());
        QVERIFY(!spot.isNull());

        QTest::mouseClick(plot, Qt::RightButton, {}, spot);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *keep = m_form->menuActions().keepReference;
        QVERIFY(menu->actions().contains(keep));
        const QPoint item = menu->actionGeometry(keep).center();
        QTest::mouseMove(menu, item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, item);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The window system tells the chart that the mouse is back over it.
        const QPointF at = spot;
        QEnterEvent back(at, at, plot->mapToGlobal(at));
        QApplication::sendEvent(plot, &back);
        QCoreApplication::processEvents();

        const QString name = QStringLiteral("Si Sb 1E16 B 10000000000, Boltzmann");
        QCOMPARE(m_form->comparisons().referenceNames(), QStringList {name});
        QCOMPARE(readOut(*m_form), QStringLiteral("Reference kept: ") + name);
    }

    // With the measurement and eight references, the carrier chart's legend lies beside the
    // plot area, hiding none of the points and curves in it, on screen and in its picture.
    void legendHidesNoData()
    {
        runDefaultExample(*m_form);
        for (int kept = 0; kept < 8; ++kept)
            m_form->menuActions().keepReference->trigger();
        import(writeMeasurement("sample.csv", measuredText));
        QVERIFY(m_dialogs->messages.isEmpty());
        showPage(m_form.get(), QStringLiteral("Fig,(Temperature dependence)"));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        Chart &chart = carrierChart();
        const auto expectClear = [&chart] {
            const QCPLegend *legend = plotOf(chart)->legend;
            QVERIFY(legend->visible());
            int listed = 0;
            for (int index = 0; index < legend->itemCount(); ++index)
                listed += legend->item(index) != nullptr;
            // One entry a reference, one each for the measured n and p.
            QCOMPARE(listed, 8 + 2);
            const QRect area = plotOf(chart)->axisRect()->rect();
            QVERIFY(!legend->outerRect().intersects(area));
            for (int position = 0; position < chart.seriesCount(); ++position) {
                const ChartSeries &series = chart.seriesAt(position);
                if (!series.isActive())
                    continue;
                for (int index = 0; index < series.count(); ++index) {
                    const QPointF pixel
                        = series.graph()->coordsToPixels(series.xAt(index), series.yAt(index));
                    QVERIFY(!legend->outerRect().contains(pixel.toPoint()));
                }
            }
        };
        chart.redraw();
        expectClear();
        if (QTest::currentTestFailed())
            return;
        QImage picture(QSize(521, 385), QImage::Format_RGB32);
        chart.render(picture, picture.size(), Chart::Rendering::Raster);
        expectClear();
    }

    // A long run is kept as evenly spaced rows from its first to its last.
    void longRunKeepsEvenlySpacedRows()
    {
        Chart carriers;
        Chart fermi;
        Chart bandgap;
        ReferenceCurves references({&carriers, &fermi, &bandgap});
        ComparisonStore store;
        std::vector<ResultRow> rows(250'001);
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = {1.0 + 0.001 * double(i), double(i) + 1, 1, 0.5, 1.1};
        QVERIFY(store.keepReference(QStringLiteral("long"), rows));
        references.setReferences(store.references());
        references.show(TemperatureAxis::Linear, true, false);
        const std::vector<ChartSeries *> kept = shownBehind(carriers);
        QCOMPARE(kept.size(), std::size_t(1));
        const ChartSeries &n = *kept[0];
        // Every third row, and the last.
        QCOMPARE(n.count(), 83'335);
        for (const int index : {0, 1, 50'000, 83'333})
            QCOMPARE(n.yAt(index), rows[std::size_t(index) * 3].n);
        QCOMPARE(n.xAt(n.count() - 1), rows.back().T);
    }

    // The slope of ln n against 1/T over the range selected, for the curve and the measured
    // points, against a least-squares line computed here.
    void activationEnergyOverSelectedRange()
    {
        runDefaultExample(*m_form);
        // Exact Arrhenius points of 45 meV, and one outside the range.
        QByteArray text("T,n\n");
        const double kEV = 1.38066e-23 / 1.60218e-19;
        for (const double T : {30.0, 40.0, 50.0, 60.0, 300.0})
            text += QByteArray::number(T) + ','
                + QByteArray::number(1e19 * std::exp(-0.045 / (kEV * T)), 'g', 17) + '\n';
        import(writeMeasurement("arrhenius.csv", text));
        setChecked(checkBox(*m_form, "hole"), false);

        std::vector<double> T;
        std::vector<double> n;
        for (const ResultRow &row : m_form->resultsPanel().resultModel().results()) {
            T.push_back(row.T);
            n.push_back(row.n);
        }
        const double expected = slopeEnergyMeV(T, n, 30, 60);

        // Dragged from the cold end to the warm one, between the rows as pixels fall.
        emit carrierChart().rangeSelected(1000.0 / 28, 1000.0 / 63);
        const QString status = readOut(*m_form);
        QVERIFY2(std::abs(energyInReadOut(status, "n") - expected) <= 5e-4 * expected,
                 qPrintable(status + " vs " + QString::number(expected)));
        QVERIFY2(std::abs(energyInReadOut(status, "measured n") - 45) <= 5e-4 * 45,
                 qPrintable(status));
        QVERIFY(status.startsWith("Activation energy, 28-63 K: "));
        QCOMPARE(slopeLinesShown(carrierChart()), 2);

        // Only on the 1000/T axis; a new axis takes the lines away.
        setChecked(radioButton(*m_form, "Temperature Linear"), true);
        QCOMPARE(slopeLinesShown(carrierChart()), 0);
        emit carrierChart().rangeSelected(30, 60);
        QVERIFY(!readOut(*m_form).startsWith("Activation energy"));
    }
};

QTEST_MAIN(TestComparisons)
#include "tst_comparisons.moc"
