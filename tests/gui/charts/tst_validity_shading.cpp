// SPDX-License-Identifier: GPL-3.0-or-later
// Where a Boltzmann run leaves the model's validity, shown in the window: the three charts
// shade those temperatures on either axis, and the status line names them once the run ends;
// a valid run and a Fermi-Dirac run show nothing new. The status line also names the
// temperatures outside a published model's range.

#include "gui/charts/form_probe.h"
#include "gui/fake_dialogs.h"
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/charting/chart_picture.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/window_shell.h"
#include "testing/settings_builder.h"

#include <QCheckBox>
#include <QImage>
#include <QTest>

#include <qcustomplot.h>

#include <vector>

using namespace quorvane;
using namespace quorvane::test;

namespace {

constexpr int SweepTimeoutMs = 60000;

struct Run
{
    QString donorDensity;
    QString startT;
    bool fermiDirac = false;
};

// Silicon with one phosphorus level (45 meV) of the given density, up to 1000 K by 10 K.
[[nodiscard]] bool runSilicon(MainWindow &form, const Run &run)
{
    const DataFileSettings texts = siliconSettings(run.startT.toStdString().c_str(), "1000", "10");
    form.materialPanel().setInputs(texts);
    form.donorPanel().setLevels({{"P", "45", run.donorDensity.toStdString()}});
    form.acceptorPanel().setLevels({});
    setChecked(checkBox(form, QStringLiteral("Fermi-Dirac statistics")), run.fermiDirac);
    form.menuActions().run->trigger();
    return QTest::qWaitFor([&] { return form.runController()->state() == RunState::Idle; },
                           SweepTimeoutMs);
}

// The rows of the table outside Boltzmann validity, judged here from each row's numbers: the
// Fermi level within 3 kT of Ev = 0 or of Ec = Eg, or beyond, with the program's constants.
// Each entry is the first and last row index of a run of such rows.
std::vector<std::pair<int, int>> rowsOutsideValidity(const MainWindow &form)
{
    const ResultTableModel &results = form.resultsPanel().resultModel();
    std::vector<std::pair<int, int>> ranges;
    bool previousOutside = false;
    for (int index = 0; index < results.resultCount(); ++index) {
        const ResultRow &row = results.row(index);
        const long double threeKT = 3 * 1.38066e-23L * row.T / 1.60218e-19L; // eV
        const bool outside = row.Ef <= threeKT || row.Eg - row.Ef <= threeKT;
        if (outside && previousOutside)
            ranges.back().second = index;
        else if (outside)
            ranges.emplace_back(index, index);
        previousOutside = outside;
    }
    return ranges;
}

// The x ranges those rows make on the temperature axis in view.
std::vector<std::pair<double, double>> expectedBands(const MainWindow &form, bool linearAxis)
{
    const ResultTableModel &results = form.resultsPanel().resultModel();
    std::vector<std::pair<double, double>> bands;
    for (const auto &[first, last] : rowsOutsideValidity(form)) {
        const double firstT = results.row(first).T;
        const double lastT = results.row(last).T;
        bands.emplace_back(linearAxis ? firstT : 1000 / lastT, linearAxis ? lastT : 1000 / firstT);
    }
    return bands;
}

std::vector<std::pair<double, double>> bandsOf(const Chart &chart)
{
    std::vector<std::pair<double, double>> bands;
    for (const Chart::XRange &range : chart.shadedRanges())
        bands.emplace_back(range.lower, range.upper);
    return bands;
}

// The sentence the status line is to say, made from the table's own temperature texts.
QString expectedSentence(const MainWindow &form)
{
    const ResultTableModel &results = form.resultsPanel().resultModel();
    const auto ranges = rowsOutsideValidity(form);
    if (ranges.empty())
        return QString();
    QStringList parts;
    for (const auto &[first, last] : ranges) {
        const QString firstT = QString::fromStdString(results.texts(first)[0]);
        const QString lastT = QString::fromStdString(results.texts(last)[0]);
        parts.append((first == last ? firstT : firstT + QStringLiteral("–") + lastT)
                     + QStringLiteral(" K"));
    }
    return QStringLiteral("Boltzmann statistics is not valid for T = ") + parts.join(", ")
        + QStringLiteral(" (Fermi level within 3 kT of a band edge)");
}

} // namespace

class TestValidityShading : public QObject
{
    Q_OBJECT

private slots:
    void shadingAndSentenceFollowTheRows_data()
    {
        QTest::addColumn<QString>("donorDensity");
        QTest::addColumn<QString>("startT");
        QTest::addColumn<bool>("fermiDirac");
        QTest::addColumn<bool>("anyOutside");
        QTest::newRow("degenerate 1e20 P, Boltzmann") << "1E20"
                                                      << "100" << false << true;
        QTest::newRow("degenerate 1e20 P, from 10 K, Boltzmann") << "1E20"
                                                                 << "10" << false << true;
        QTest::newRow("light 1e15 P, Boltzmann") << "1E15"
                                                 << "10" << false << false;
        QTest::newRow("degenerate 1e20 P, Fermi-Dirac") << "1E20"
                                                        << "100" << true << false;
    }
    void shadingAndSentenceFollowTheRows()
    {
        QFETCH(QString, donorDensity);
        QFETCH(QString, startT);
        QFETCH(bool, fermiDirac);
        QFETCH(bool, anyOutside);
        FakeDialogs dialogs;
        MainWindow form;
        QVERIFY(runSilicon(form, {donorDensity, startT, fermiDirac}));
        QVERIFY(dialogs.messages.isEmpty());

        // Fermi-Dirac rows may well lie near a band: they are valid all the same.
        QCOMPARE(!rowsOutsideValidity(form).empty(), anyOutside || fermiDirac);
        const QString sentence = fermiDirac ? QString() : expectedSentence(form);
        QCOMPARE(statusMessage(&form)->text(), sentence);
        QCOMPARE(progressPercentage(&form)->text(), QStringLiteral("Complete"));

        for (bool linearAxis : {false, true, false}) {
            setChecked(radioButton(form, QStringLiteral("Temperature Linear")), linearAxis);
            setChecked(radioButton(form, QStringLiteral("Temperature Inverse")), !linearAxis);
            const auto expected = fermiDirac ? std::vector<std::pair<double, double>> {}
                                             : expectedBands(form, linearAxis);
            for (const Chart *chart : form.chartPanel().charts())
                QCOMPARE(bandsOf(*chart), expected);
        }
    }

    // A published model run outside its range says so on the status line, after the Boltzmann
    // sentence; a run inside says nothing.
    void publishedRangeOnStatusLine_data()
    {
        QTest::addColumn<QString>("startT");
        QTest::addColumn<QString>("endT");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Couderc 10-1000 K")
            << "10"
            << "1000"
            << QStringLiteral("Couderc 2014 densities of states is outside its range (77–375 K) "
                              "for T = 10–70 K, 380–1000 K");
        QTest::newRow("Couderc 80-370 K") << "80"
                                          << "370" << QString();
    }
    void publishedRangeOnStatusLine()
    {
        QFETCH(QString, startT);
        QFETCH(QString, endT);
        QFETCH(QString, expected);
        FakeDialogs dialogs;
        MainWindow form;
        DataFileSettings texts
            = siliconSettings(startT.toStdString().c_str(), endT.toStdString().c_str(), "10");
        texts.models.densityOfStates = DensityOfStatesModel::Couderc2014;
        form.materialPanel().setInputs(texts);
        form.donorPanel().setLevels({{"P", "45", "1E15"}});
        form.acceptorPanel().setLevels({});
        form.menuActions().run->trigger();
        QVERIFY(QTest::qWaitFor([&] { return form.runController()->state() == RunState::Idle; },
                                SweepTimeoutMs));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(statusMessage(&form)->text(), expected);
    }

    // The bands are part of the chart as drawn, and so of its pictures.
    void bandIsDrawnInThePicture()
    {
        FakeDialogs dialogs;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        showPage(&form, QStringLiteral("Fig,(Temperature dependence)"));
        QVERIFY(runSilicon(form, {"1E20", "100", false}));
        setChecked(radioButton(form, QStringLiteral("Temperature Linear")), true);
        const auto bands = expectedBands(form, true);
        QVERIFY(!bands.empty());
        Chart &chart = form.chartPanel().carrierChart();
        chart.redraw();
        const QImage picture = quorvane::test::chartPicture(chart);
        const QRect area = plotOf(chart)->axisRect()->rect();
        const double middle = (bands.front().first + bands.front().second) / 2;
        const int column = int(plotOf(chart)->xAxis->coordToPixel(middle));
        int shadedRows = 0;
        for (int row = area.top(); row <= area.bottom(); ++row) {
            const QRgb pixel = picture.pixel(column, row);
            shadedRows += qRed(pixel) - qBlue(pixel) > 30 && qGreen(pixel) > 150;
        }
        QVERIFY2(shadedRows > area.height() / 2, qPrintable(QString::number(shadedRows)));
    }

    // A new run and All Clear start from no shading; a valid run after an invalid one says
    // nothing.
    void shadingGoesWithItsResults()
    {
        FakeDialogs dialogs;
        MainWindow form;
        QVERIFY(runSilicon(form, {"1E20", "100", false}));
        QVERIFY(!form.chartPanel().fermiChart().shadedRanges().empty());
        QVERIFY(runSilicon(form, {"1E15", "100", false}));
        for (const Chart *chart : form.chartPanel().charts())
            QVERIFY(chart->shadedRanges().empty());
        QCOMPARE(statusMessage(&form)->text(), QString());

        QVERIFY(runSilicon(form, {"1E20", "100", false}));
        form.menuActions().allClear->trigger();
        for (const Chart *chart : form.chartPanel().charts())
            QVERIFY(chart->shadedRanges().empty());
    }
};

QTEST_MAIN(TestValidityShading)
#include "tst_validity_shading.moc"
