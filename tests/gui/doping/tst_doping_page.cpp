// SPDX-License-Identifier: GPL-3.0-or-later
// The doping page from the user's side: its fields, Run, the table, the charts, the pointer,
// Pause and Stop from the Run menu, and the CSV the File menu saves.
#include "core/data_file_run.h"
#include "gui/doping/doping_charts.h"
#include "gui/doping/doping_page.h"
#include "gui/fake_dialogs.h"
#include "gui/isolated_settings.h"
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/window_controls.h"
#include "gui/window_shell.h"
#include "testing/settings_builder.h"
#include "testing/whole_run.h"

#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

struct DopingControls
{
    explicit DopingControls(const QWidget *window)
        : level(control<QComboBox>(window, QStringLiteral("Level to sweep")))
        , from(control<QLineEdit>(window, QStringLiteral("From density")))
        , to(control<QLineEdit>(window, QStringLiteral("To density")))
        , perDecade(control<QLineEdit>(window, QStringLiteral("Points per decade")))
        , temperature(control<QLineEdit>(window, QStringLiteral("Doping sweep temperature")))
        , run(control<QPushButton>(window, QStringLiteral("Run doping sweep")))
        , table(control<QTableView>(window, QStringLiteral("Doping sweep table")))
    { }

    QComboBox *level;
    QLineEdit *from;
    QLineEdit *to;
    QLineEdit *perDecade;
    QLineEdit *temperature;
    QPushButton *run;
    QTableView *table;
};

// Silicon with a 45 meV donor "P" of 1E16 and a 45 meV acceptor "B" of 1E16, the totals equal.
DataFileSettings siliconSettings(Statistics statistics)
{
    DataFileSettings settings = withImpurities(
        test::settings("", "300", "300", "1", "1.17", "4.73", "636", "6", "1.08", "0.81"),
        {level("P", "45", "1E16")}, {level("B", "45", "1E16")});
    settings.models.statistics = statistics;
    return settings;
}

void enterSettings(MainWindow &form, const DataFileSettings &settings)
{
    form.materialPanel().setInputs(settings);
    form.donorPanel().setLevels(settings.donors);
    form.acceptorPanel().setLevels(settings.acceptors);
    showPage(&form, QStringLiteral("Fig.(Doping dependence)"));
}

void waitUntilIdle(const MainWindow &form)
{
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, 30000);
}

// Runs the doping page's sweep of its first level from `from` to `to`, ten points a decade,
// at 300 K, to its end.
void runSweepOfFirstLevel(MainWindow &form, const QString &from, const QString &to)
{
    DopingControls doping(&form);
    doping.from->setText(from);
    doping.to->setText(to);
    doping.perDecade->setText(QStringLiteral("10"));
    doping.temperature->setText(QStringLiteral("300"));
    QTest::mouseClick(doping.run, Qt::LeftButton);
    waitUntilIdle(form);
}

QString cell(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// The row a temperature run of the one temperature prints with the level's density typed as
// `density`: the independent path the sweep's rows must equal.
ResultTexts oneTemperatureRow(DataFileSettings settings, ImpurityKind kind, std::size_t index,
                              const std::string &density, const std::string &temperature)
{
    settings.startT = settings.endT = temperature;
    (kind == ImpurityKind::Donor ? settings.donors : settings.acceptors)[index].density = density;
    const auto content = std::get<DataFileContent>(runDataFileSettings(settings));
    return content.resultRows.front();
}

// The series of `chart` that was given `id` when it was made; a missing one stops the test.
const ChartSeries &seriesWithId(const Chart &chart, const QString &id)
{
    for (int position = 0; position < chart.seriesCount(); ++position) {
        if (chart.seriesAt(position).id() == id)
            return chart.seriesAt(position);
    }
    qFatal("No series \"%s\"", qPrintable(id));
}

} // namespace

class TestDopingPage : public QObject
{
    Q_OBJECT

private slots:
    // Each row of the table is the row of a one-temperature run with that density, the point
    // where the donor and acceptor totals are equal included; the charts draw every point.
    void rowsAreOneTemperatureRuns_data()
    {
        QTest::addColumn<int>("level"); // in the list: donors first
        QTest::addColumn<int>("statistics");
        QTest::addColumn<QString>("temperature");
        QTest::newRow("donor, Boltzmann") << 0 << int(Statistics::Boltzmann) << "300";
        QTest::newRow("acceptor, Fermi-Dirac") << 1 << int(Statistics::FermiDirac) << "77";
    }
    void rowsAreOneTemperatureRuns()
    {
        QFETCH(int, level);
        QFETCH(int, statistics);
        QFETCH(QString, temperature);
        FakeDialogs dialogs;
        MainWindow form;
        const DataFileSettings settings = siliconSettings(Statistics(statistics));
        enterSettings(form, settings);
        DopingControls doping(&form);
        QCOMPARE(doping.level->count(), 2);
        QCOMPARE(doping.level->itemText(0), QStringLiteral("Donor 1: P"));
        QCOMPARE(doping.level->itemText(1), QStringLiteral("Acceptor 1: B"));
        doping.level->setCurrentIndex(level);
        doping.from->setText(QStringLiteral("1E15"));
        doping.to->setText(QStringLiteral("1E17"));
        doping.perDecade->setText(QStringLiteral("10"));
        doping.temperature->setText(temperature);
        QTest::mouseClick(doping.run, Qt::LeftButton);
        waitUntilIdle(form);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));

        const QAbstractItemModel *table = doping.table->model();
        QCOMPARE(table->rowCount(), 21);
        QCOMPARE(table->headerData(0, Qt::Horizontal).toString(),
                 level == 0 ? QStringLiteral("Nd1[cm^-3]") : QStringLiteral("Na1[cm^-3]"));
        const ImpurityKind kind = level == 0 ? ImpurityKind::Donor : ImpurityKind::Acceptor;
        // The first point, the one of equal totals (written as an intrinsic run writes T) and
        // the last.
        QCOMPARE(cell(doping.table, 10, 0), QStringLiteral("1E16"));
        for (const int row : {0, 9, 10, 11, 20}) {
            const std::string density = cell(doping.table, row, 0).toStdString();
            const ResultTexts expected
                = oneTemperatureRow(settings, kind, 0, density, temperature.toStdString());
            for (int column = 0; column < ResultColumnCount; ++column)
                QCOMPARE(cell(doping.table, row, column + 1).toStdString(),
                         expected[std::size_t(column)]);
        }
        const DopingCharts &charts = form.dopingPage().charts();
        for (const char *id : {"electronLine", "holeLine"})
            QCOMPARE(seriesWithId(charts.carrierChart(), QLatin1String(id)).count(), 21);
        QCOMPARE(seriesWithId(charts.fermiChart(), QStringLiteral("fermiLine")).count(), 21);
    }

    // "Bands and levels" of the doping page is kept from one start to the next, as the figures
    // page's is; ticked the first time, as it always was.
    void levelsCheckIsRememberedAcrossStarts()
    {
        useFreshSettings();
        const auto levelsCheck = [](const MainWindow &form) {
            return control<QCheckBox>(&form, QStringLiteral("Levels on the doping chart"));
        };
        {
            MainWindow form;
            QVERIFY(levelsCheck(form)->isChecked());
            levelsCheck(form)->click();
            QVERIFY(!levelsCheck(form)->isChecked());
        }
        {
            MainWindow form;
            QVERIFY(!levelsCheck(form)->isChecked());
            // The figures page's check box keeps its own state.
            QVERIFY(!control<QCheckBox>(&form, QStringLiteral("Bands and levels"))->isChecked());
            // Unticked at start, the chart draws no level lines: only the band edges.
            enterSettings(form, siliconSettings(Statistics::Boltzmann));
            FakeDialogs dialogs;
            runSweepOfFirstLevel(form, QStringLiteral("1E14"), QStringLiteral("1E20"));
            QCOMPARE(form.dopingPage().charts().fermiChart().guideCount(), 2);
            levelsCheck(form)->click();
            QCOMPARE(form.dopingPage().charts().fermiChart().guideCount(), 4);
        }
        MainWindow form;
        QVERIFY(levelsCheck(form)->isChecked());
    }

    // Copy puts the header and the rows with a selected cell on the clipboard, each as the
    // table shows it, in table order, however the selection was made.
    void copiesTheSelectedRows()
    {
        FakeDialogs dialogs;
        MainWindow form;
        enterSettings(form, siliconSettings(Statistics::Boltzmann));
        runSweepOfFirstLevel(form, QStringLiteral("1E15"), QStringLiteral("1E17"));
        DopingControls doping(&form);
        QGuiApplication::clipboard()->clear();

        const QAbstractItemModel *model = doping.table->model();
        QItemSelectionModel *selection = doping.table->selectionModel();
        const auto select = [&](int row) {
            selection->select(model->index(row, 2),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        for (const int row : {12, 3, 4})
            select(row);
        const auto copy = doping.table->actions();
        QCOMPARE(copy.size(), 1);
        copy.first()->trigger();
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());

        QStringList expected;
        for (const int row : {-1, 3, 4, 12}) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(row < 0 ? model->headerData(column, Qt::Horizontal).toString()
                                     : cell(doping.table, row, column));
            expected.append(cells.join(QLatin1Char('\t')));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(QLatin1Char('\n')) + '\n');
    }

    // Electrons and holes have the colours of the temperature charts, and the doping chart,
    // which has no colour marks beside it, names them in its legend.
    void carriersLookAsOnTheTemperatureCharts_data()
    {
        QTest::addColumn<QString>("dopingId");
        QTest::addColumn<QString>("temperatureId");
        QTest::addColumn<QString>("legendName");
        QTest::newRow("electrons") << "electronLine"
                                   << "inverseElectronLine"
                                   << "n";
        QTest::newRow("holes") << "holeLine"
                               << "inverseHoleLine"
                               << "p";
    }
    void carriersLookAsOnTheTemperatureCharts()
    {
        QFETCH(QString, dopingId);
        QFETCH(QString, temperatureId);
        QFETCH(QString, legendName);
        FakeDialogs dialogs;
        MainWindow form;
        enterSettings(form, siliconSettings(Statistics::Boltzmann));
        runSweepOfFirstLevel(form, QStringLiteral("1E15"), QStringLiteral("1E17"));

        Chart &chart = form.dopingPage().charts().carrierChart();
        chart.redraw();
        const ChartSeries &dopingLine = seriesWithId(chart, dopingId);
        const ChartSeries &temperatureLine
            = seriesWithId(form.chartPanel().carrierChart(), temperatureId);
        QCOMPARE(dopingLine.graph()->pen().color(), temperatureLine.graph()->pen().color());
        QCOMPARE(dopingLine.legendName(), legendName);
        QCustomPlot *plot = dopingLine.graph()->parentPlot();
        QVERIFY(plot->legend->visible());
        QVERIFY(plot->legend->hasItemWithPlottable(dopingLine.graph()));
        QCOMPARE(plot->legend->itemWithPlottable(dopingLine.graph())->plottable()->name(),
                 legendName);
    }

    // Far beyond a double's powers of ten the sweep still ends at To: one point for each of
    // the 592 decades, then 1E292 itself.
    void farSweepEndsAtTo()
    {
        FakeDialogs dialogs;
        MainWindow form;
        enterSettings(form, siliconSettings(Statistics::Boltzmann));
        DopingControls doping(&form);
        doping.from->setText(QStringLiteral("1e-300"));
        doping.to->setText(QStringLiteral("1e292"));
        doping.perDecade->setText(QStringLiteral("1"));
        doping.temperature->setText(QStringLiteral("300"));
        QTest::mouseClick(doping.run, Qt::LeftButton);
        waitUntilIdle(form);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        QCOMPARE(doping.table->model()->rowCount(), 593);
        QCOMPARE(cell(doping.table, 0, 0), QStringLiteral("1E-300"));
        QCOMPARE(cell(doping.table, 308, 0), QStringLiteral("100000000"));
        QCOMPARE(cell(doping.table, 592, 0), QStringLiteral("1E292"));
    }

    // A field the sweep cannot use is named, and nothing runs or changes.
    void badFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("perDecade");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<bool>("levels");
        QTest::addColumn<QString>("message");
        QTest::newRow("From 0") << "0"
                                << "1E17"
                                << "10"
                                << "300" << true
                                << "Please input a positive number of From density";
        QTest::newRow("To empty") << "1E15"
                                  << ""
                                  << "10"
                                  << "300" << true
                                  << "Please input a positive number of To density";
        QTest::newRow("To 1e300, beyond what the solver holds")
            << "1e-10"
            << "1e300"
            << "1"
            << "300" << true << "Please input a To density from 1E-307 to 1E292 cm^-3";
        QTest::newRow("From 1e-320, below a normal double")
            << "1e-320"
            << "1E17"
            << "1"
            << "300" << true << "Please input a From density from 1E-307 to 1E292 cm^-3";
        QTest::newRow("From letters")
            << "abc"
            << "1E17"
            << "10"
            << "300" << true << "Please input a positive number of From density";
        QTest::newRow("points per decade letters")
            << "1E15"
            << "1E17"
            << "ten"
            << "300" << true << "Please input a whole number of points per decade from 1 to 1000";
        QTest::newRow("temperature with its unit")
            << "1E15"
            << "1E17"
            << "10"
            << "300 K" << true << "Please input a positive number of temperature";
        QTest::newRow("To below From")
            << "1E17"
            << "1E15"
            << "10"
            << "300" << true << "Please input low density to high density";
        QTest::newRow("points per decade not whole")
            << "1E15"
            << "1E17"
            << "2.5"
            << "300" << true << "Please input a whole number of points per decade from 1 to 1000";
        QTest::newRow("points per decade above 1000")
            << "1E15"
            << "1E17"
            << "1001"
            << "300" << true << "Please input a whole number of points per decade from 1 to 1000";
        QTest::newRow("temperature negative")
            << "1E15"
            << "1E17"
            << "10"
            << "-1" << true << "Please input a positive number of temperature";
        QTest::newRow("no levels")
            << "1E15"
            << "1E17"
            << "10"
            << "300" << false << "Please choose the donor or acceptor level to sweep";
    }
    void badFieldsAreRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, perDecade);
        QFETCH(QString, temperature);
        QFETCH(bool, levels);
        QFETCH(QString, message);
        FakeDialogs dialogs;
        MainWindow form;
        DataFileSettings settings = siliconSettings(Statistics::Boltzmann);
        if (!levels)
            settings.donors = settings.acceptors = {};
        enterSettings(form, settings);
        DopingControls doping(&form);
        doping.from->setText(from);
        doping.to->setText(to);
        doping.perDecade->setText(perDecade);
        doping.temperature->setText(temperature);
        QTest::mouseClick(doping.run, Qt::LeftButton);
        QCOMPARE(form.runController()->state(), RunState::Idle);
        QCOMPARE(dialogs.messages, QStringList {QStringLiteral("Error: ") + message});
        QCOMPARE(doping.table->model()->rowCount(), 0);
    }

    // Pause, Stop and Restart of the Run menu act on a doping sweep; while it runs, the inputs
    // of both kinds of run are locked.
    void runMenuControlsTheSweep()
    {
        FakeDialogs dialogs;
        MainWindow form;
        enterSettings(form, siliconSettings(Statistics::Boltzmann));
        DopingControls doping(&form);
        QTest::mouseClick(doping.run, Qt::LeftButton);
        QCOMPARE(form.runController()->state(), RunState::Running);
        QVERIFY(!doping.run->isEnabled());
        QVERIFY(!doping.from->isEnabled());
        QVERIFY(!form.menuActions().run->isEnabled());
        form.menuActions().pause->trigger();
        QCOMPARE(form.runController()->state(), RunState::Paused);
        QTest::qWait(100);
        // Nothing lands while paused.
        QCOMPARE(doping.table->model()->rowCount(), 0);
        form.menuActions().restart->trigger();
        waitUntilIdle(form);
        QCOMPARE(doping.table->model()->rowCount(), 6 * 20 + 1);
        QVERIFY(doping.run->isEnabled());

        QTest::mouseClick(doping.run, Qt::LeftButton);
        form.menuActions().pause->trigger();
        form.menuActions().stop->trigger();
        QCOMPARE(form.runController()->state(), RunState::Idle);
        QCOMPARE(doping.table->model()->rowCount(), 0);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The pointer reads a clicked point as the table shows it; the CSV has the table's rows.
    // A published model at a temperature outside its range says so on the status line when
    // the sweep ends, as the batch tool says it; inside its range nothing is said.
    void publishedRangeOnStatusLine_data()
    {
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Couderc at 400 K")
            << "400"
            << QStringLiteral("Couderc 2014 densities of states is outside its range (77–375 K) "
                              "for T = 400 K");
        QTest::newRow("Couderc at 300 K") << "300" << QString();
    }
    void publishedRangeOnStatusLine()
    {
        QFETCH(QString, temperature);
        QFETCH(QString, expected);
        FakeDialogs dialogs;
        MainWindow form;
        DataFileSettings settings = withImpurities(test::siliconSettings("300", "300", "1"),
                                                   {level("P", "45", "1E15")}, {});
        settings.models.densityOfStates = DensityOfStatesModel::Couderc2014;
        enterSettings(form, settings);
        DopingControls doping(&form);
        doping.from->setText(QStringLiteral("1e14"));
        doping.to->setText(QStringLiteral("1e16"));
        doping.perDecade->setText(QStringLiteral("1"));
        doping.temperature->setText(temperature);
        QTest::mouseClick(doping.run, Qt::LeftButton);
        waitUntilIdle(form);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        QCOMPARE(doping.table->model()->rowCount(), 3);
        QCOMPARE(statusMessage(&form)->text(), expected);
    }

    void pointerAndCsv()
    {
        FakeDialogs dialogs;
        MainWindow form;
        enterSettings(form, siliconSettings(Statistics::Boltzmann));
        DopingControls doping(&form);
        QTest::mouseClick(doping.run, Qt::LeftButton);
        waitUntilIdle(form);
        const int rows = doping.table->model()->rowCount();

        emit form.dopingPage().charts().carrierChart().seriesClicked(1, 3);
        QCOMPARE(statusMessage(&form)->text(),
                 QStringLiteral("Nd: %1[cm^-3]        p: %2[cm^-3]")
                     .arg(cell(doping.table, 3, 0), cell(doping.table, 3, 3)));

        QTemporaryDir folder;
        const QString fileName = folder.filePath(QStringLiteral("doping.csv"));
        dialogs.fileNames = {fileName};
        form.menuActions().saveDopingCsv->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), rows + 2); // the titles, the rows, and nothing after the last CR LF
        QCOMPARE(lines[0],
                 QByteArray("Nd1[cm^-3],Temperature[K],Density of free electrons[cm^-3],"
                            "Density of free holes[cm^-3],Fermi energy level[eV],"
                            "Energy bandgap[eV]\r"));
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells.append(cell(doping.table, rows - 1, column));
        QCOMPARE(QString::fromLatin1(lines[rows]), cells.join(QLatin1Char(',')) + '\r');
    }

    // With the Ef chart in view, the n, p chart does not repaint for the rows as they land (a
    // thousand-level file made every repaint cost seconds); it repaints once it is shown.
    void chartOutOfViewRepaintsWhenShown()
    {
        FakeDialogs dialogs;
        MainWindow form;
        enterSettings(form, siliconSettings(Statistics::Boltzmann));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *views = control<QTabWidget>(&form, QStringLiteral("Doping views"));
        views->setCurrentIndex(1);
        DopingControls doping(&form);
        doping.perDecade->setText(QStringLiteral("1000"));
        const DopingCharts &charts = form.dopingPage().charts();
        int carrierRepaints = 0;
        int fermiRepaints = 0;
        connect(plotOf(charts.carrierChart()), &QCustomPlot::afterReplot, this,
                [&] { ++carrierRepaints; });
        connect(plotOf(charts.fermiChart()), &QCustomPlot::afterReplot, this,
                [&] { ++fermiRepaints; });
        QTest::mouseClick(doping.run, Qt::LeftButton);
        waitUntilIdle(form);
        QCOMPARE(doping.table->model()->rowCount(), 6 * 1000 + 1);
        // The new sweep's start and its end.
        QTRY_VERIFY_WITH_TIMEOUT(fermiRepaints >= 2, 30000);
        // Only the new sweep's empty curves, at its start.
        QCOMPARE(carrierRepaints, 1);
        views->setCurrentIndex(0);
        // Showing may lay the chart out and repaint it more than once; what matters is that
        // it repaints now and did not while hidden.
        QTRY_VERIFY_WITH_TIMEOUT(carrierRepaints >= 2, 30000);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // With no sweep run, the CSV command says so and writes nothing.
    void csvWithoutASweep()
    {
        FakeDialogs dialogs;
        MainWindow form;
        form.menuActions().saveDopingCsv->trigger();
        QCOMPARE(dialogs.messages,
                 QStringList {"Error: There is no doping sweep to save: run one first."});
    }
};

QTEST_MAIN(TestDopingPage)
#include "tst_doping_page.moc"
