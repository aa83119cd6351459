// SPDX-License-Identifier: GPL-3.0-or-later
// "Bands and levels" on the figures page: remembered between sessions, and, ticked, the band
// edges and the run's impurity levels drawn on the Fermi-level chart where the band gap law
// puts them, on either temperature axis.

#include "gui/charts/form_probe.h"
#include "gui/fake_dialogs.h"
#include "gui/isolated_settings.h"
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/charting/chart_picture.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/toolkit/charting/guide_probe.h"
#include "gui/window_shell.h"
#include "testing/settings_builder.h"

#include <QCheckBox>
#include <QImage>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>

using namespace quorvane;
using namespace quorvane::test;

namespace {

constexpr int SweepTimeoutMs = 60000;

QCheckBox *bandsAndLevels(const MainWindow &form)
{
    return checkBox(form, QStringLiteral("Bands and levels"));
}

// Silicon's band gap by the Varshni law with the preset's constants, worked out here in
// extended precision rather than taken from the program.
double siliconBandgapEv(long double T)
{
    return double(1.17L - 4.73e-4L * T * T / (T + 636.0L));
}

// Silicon's band gap by Pässler's law (Phys. Rev. B 66, 085201 (2002): a = 3.23e-4 eV/K,
// Theta = 446 K, Delta = 0.51), narrowed by Klaassen, Slotboom and de Graaff's dEg (V1 = 6.92 meV,
// Nref = 1.3e17 cm^-3) for a total density N, in extended precision.
double narrowedPasslerGapEv(long double T, long double N)
{
    const long double a = 3.23e-4L, theta = 446, delta = 0.51L, pi = 3.14159265358979323846L;
    const long double x = 2 * T / theta;
    const long double g = (1 - 3 * delta * delta) / std::expm1(theta / T);
    const long double root = std::pow(1 + pi * pi * x * x / (3 * (1 + delta * delta))
                                          + (3 * delta * delta - 1) * x * x * x / 4
                                          + 8 * x * x * x * x / 3 + std::pow(x, 6.0L),
                                      1.0L / 6);
    const long double gap = 1.17L - a * theta * (g + 1.5L * delta * delta * (root - 1));
    const long double l = std::log(N / 1.3e17L);
    return double(gap - 6.92e-3L * (l + std::sqrt(l * l + 0.5L)));
}

// "defult": silicon with antimony (39 meV) and boron (45 meV), run to its end.
[[nodiscard]] bool runDefaultSetting(MainWindow &form)
{
    form.menuActions().defaultSetting->trigger();
    return QTest::qWaitFor([&] { return form.runController()->state() == RunState::Idle; },
                           SweepTimeoutMs);
}

// The window on screen with the Fermi-level chart in view, as the pictures are read from it.
[[nodiscard]] bool showFermiChart(MainWindow &form)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    showPage(&form, QStringLiteral("Fig,(Temperature dependence)"));
    showChartPage(form, 1);
    return true;
}

bool blueLine(QRgb pixel)
{
    return qBlue(pixel) - qRed(pixel) > 60;
}

bool redLine(QRgb pixel)
{
    return qRed(pixel) - qBlue(pixel) > 60 && qRed(pixel) - qGreen(pixel) > 60;
}

// Whether a line of that colour crosses the columns around temperature T within a pixel and a
// half of `energy` on the Fermi-level chart (a dashed line may leave a column or two out).
bool lineDrawnAt(MainWindow &form, bool linearAxis, double T, double energy, bool (*colour)(QRgb))
{
    Chart &chart = form.chartPanel().fermiChart();
    const QImage image = quorvane::test::chartPicture(chart);
    const double x = plotOf(chart)->xAxis->coordToPixel(linearAxis ? T : 1000 / T);
    const double y = plotOf(chart)->yAxis->coordToPixel(energy);
    for (int column = int(x) - 4; column <= int(x) + 4; ++column) {
        for (int row = int(std::ceil(y - 1.5)); row <= int(std::floor(y + 1.5)); ++row) {
            if (colour(image.pixel(column, row)))
                return true;
        }
    }
    return false;
}

} // namespace

class TestBandDiagram : public QObject
{
    Q_OBJECT

private slots:
    void startsUntickedAndIsRememberedAcrossStarts()
    {
        useFreshSettings();
        {
            MainWindow form;
            QVERIFY(!bandsAndLevels(form)->isChecked());
            QCOMPARE(form.chartPanel().fermiChart().guideCount(), 0);
            setChecked(bandsAndLevels(form), true);
        }
        {
            MainWindow form;
            QVERIFY(bandsAndLevels(form)->isChecked());
            setChecked(bandsAndLevels(form), false);
        }
        MainWindow form;
        QVERIFY(!bandsAndLevels(form)->isChecked());
    }

    // Ec = Eg(T), Ev = 0, Sb at Ec - 39 meV and B at Ev + 45 meV, each where it belongs,
    // whether ticked before the run or after it and on either temperature axis.
    void linesStandWhereTheBandsAre_data()
    {
        QTest::addColumn<bool>("linearAxis");
        QTest::addColumn<bool>("tickedBeforeRun");
        QTest::newRow("1000/T axis, ticked before the run") << false << true;
        QTest::newRow("1000/T axis, ticked after the run") << false << false;
        QTest::newRow("T axis, ticked before the run") << true << true;
        QTest::newRow("T axis, switched to after the run") << true << false;
    }
    void linesStandWhereTheBandsAre()
    {
        QFETCH(bool, linearAxis);
        QFETCH(bool, tickedBeforeRun);
        FakeDialogs dialogs;
        MainWindow form;
        QVERIFY(showFermiChart(form));
        setChecked(bandsAndLevels(form), tickedBeforeRun);
        if (tickedBeforeRun)
            setChecked(radioButton(form, QStringLiteral("Temperature Linear")), linearAxis);
        QVERIFY(runDefaultSetting(form));
        setChecked(bandsAndLevels(form), true);
        setChecked(radioButton(form, QStringLiteral("Temperature Linear")), linearAxis);
        QVERIFY(dialogs.messages.isEmpty());

        Chart &chart = form.chartPanel().fermiChart();
        QCOMPARE(chart.guideCount(), 4);
        chart.redraw();
        // The axis holds the whole diagram, Ev = 0 up to the widest gap (at 10 K).
        QVERIFY(plotOf(chart)->yAxis->range().lower < 0);
        QVERIFY(plotOf(chart)->yAxis->range().upper > siliconBandgapEv(10));
        // Temperatures well inside the plot area on the axis shown: on the 1000/T axis the
        // hottest ones crowd against its left end.
        for (double T : linearAxis ? QList<double> {300, 700} : QList<double> {20, 50}) {
            const double gap = siliconBandgapEv(T);
            QVERIFY2(lineDrawnAt(form, linearAxis, T, gap, blueLine), "Ec");
            QVERIFY2(lineDrawnAt(form, linearAxis, T, gap - 0.039, blueLine), "Sb");
            QVERIFY2(lineDrawnAt(form, linearAxis, T, 0.045, redLine), "B");
            // Ev lies in the room kept below the lowest line, clear of the axis.
            QVERIFY2(lineDrawnAt(form, linearAxis, T, 0.0, redLine), "Ev");
        }
        QStringList labels;
        const GuideLines *guides = guideLines(chart);
        QVERIFY(guides);
        for (int index = 0; index < guides->count(); ++index) {
            QVERIFY(guides->label(index).shown);
            labels.append(guides->line(index).label);
        }
        labels.sort();
        QCOMPARE(labels, QStringList({"B", "Ec", "Ev", "Sb"}));
    }

    // With the published models Ec is the narrowed Pässler gap and each level of Altermatt's
    // model stands at its E(N) from its band edge: P 3E18 at 45 / (1 + 1^2) = 22.5 meV below Ec,
    // B 1E18 at 45 / (1 + (1 / 1.7)^1.4) meV above Ev; Sb, outside the model, at its 39 meV.
    void linesFollowThePublishedModels()
    {
        FakeDialogs dialogs;
        MainWindow form;
        QVERIFY(showFermiChart(form));
        setChecked(bandsAndLevels(form), true);
        setChecked(radioButton(form, QStringLiteral("Temperature Linear")), true);
        DataFileSettings chosen = withImpurities(
            settings("Si", "100", "600", "10", "1.17", "4.73", "636", "6", "0.33", "0.55"),
            {level("P", "45", "3E18"), level("Sb", "39", "1E15")}, {level("B", "45", "1E18")});
        chosen.models.bandGap = BandGapModel::Passler2002;
        chosen.models.ionization = IonizationModel::Altermatt2006;
        chosen.models.narrowing = NarrowingModel::Klaassen1992;
        form.materialPanel().setInputs(chosen);
        form.donorPanel().setLevels(chosen.donors);
        form.acceptorPanel().setLevels(chosen.acceptors);
        form.menuActions().run->trigger();
        QVERIFY(QTest::qWaitFor([&] { return form.runController()->state() == RunState::Idle; },
                                SweepTimeoutMs));
        QVERIFY(dialogs.messages.isEmpty());

        const double phosphorusMeV = 22.5;
        const double boronMeV = double(45 / (1 + std::pow(1e18L / 1.7e18L, 1.4L)));
        Chart &chart = form.chartPanel().fermiChart();
        chart.redraw();
        const GuideLines *guides = guideLines(chart);
        QVERIFY(guides);
        QCOMPARE(guides->count(), 5);
        for (int index = 0; index < guides->count(); ++index) {
            const GuideLines::Line &line = guides->line(index);
            const double expected = line.label == "P" ? -phosphorusMeV / 1000
                : line.label == "Sb"                  ? -0.039
                : line.label == "B"                   ? boronMeV / 1000
                                                      : 0.0;
            QVERIFY2(std::abs(line.shift.offset - expected) <= 1e-12, qPrintable(line.label));
        }
        for (double T : {300.0, 500.0}) {
            const double gap = narrowedPasslerGapEv(T, 4.001e18L);
            QVERIFY2(lineDrawnAt(form, true, T, gap, blueLine), "Ec");
            QVERIFY2(lineDrawnAt(form, true, T, gap - phosphorusMeV / 1000, blueLine), "P");
            QVERIFY2(lineDrawnAt(form, true, T, boronMeV / 1000, redLine), "B");
        }
    }

    void untickedDrawsNoLine()
    {
        FakeDialogs dialogs;
        MainWindow form;
        QVERIFY(showFermiChart(form));
        setChecked(bandsAndLevels(form), true);
        QVERIFY(runDefaultSetting(form));
        setChecked(bandsAndLevels(form), false);

        Chart &chart = form.chartPanel().fermiChart();
        QCOMPARE(chart.guideCount(), 0);
        QVERIFY(!guideLines(chart));
        chart.redraw();
        const double gap = siliconBandgapEv(20);
        QVERIFY(!lineDrawnAt(form, false, 20, gap - 0.039, blueLine));
        QVERIFY(!lineDrawnAt(form, false, 20, 0.045, redLine));
    }

    // The lines are no series: the pointer still reads the Fermi level.
    void pointerStillReadsTheFermiLevel()
    {
        FakeDialogs dialogs;
        MainWindow form;
        QVERIFY(showFermiChart(form));
        setChecked(bandsAndLevels(form), true);
        QVERIFY(runDefaultSetting(form));
        stepButton(form, QStringLiteral(">>"))->click();
        QVERIFY2(readOut(form).startsWith(QStringLiteral("T: 1000[K]        Ef: ")),
                 qPrintable(readOut(form)));
    }
};

QTEST_MAIN(TestBandDiagram)
#include "tst_band_diagram.moc"
