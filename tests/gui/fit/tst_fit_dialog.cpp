// SPDX-License-Identifier: GPL-3.0-or-later
// Run > Fit... from the user's side: what to vary, the fit off the window's thread, Apply
// writing the reported values into the tables and running, Close and Cancel changing nothing.
#include "core/held_thread_starter.h"
#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"
#include "gui/fit/fit_dialog.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/settings_page.h"
#include "gui/window_controls.h"
#include "test_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The value the report gives for `name` ("Nd1 = 2.031E16 ± ..."), as written.
QString reportedValue(const QString &report, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("  ") + name + QStringLiteral(" = (\\S+)"));
    return pattern.match(report).captured(1);
}

// Electrons measured at five temperatures, as a hand-written file gives them.
const char fiveTemperatures[] = "T,n\n300,1.0e16\n200,9.0e15\n150,7.5e15\n100,4.0e15\n50,3.0e14\n";

// The temperatures (K, rising) of the measured electrons the carrier chart draws filled and
// hollow, on its linear temperature axis.
std::pair<std::vector<double>, std::vector<double>> drawnTemperatures(const MainWindow &form)
{
    std::pair<std::vector<double>, std::vector<double>> drawn;
    for (const auto &[id, temperatures] : {std::pair {"linearElectronMeasured", &drawn.first},
                                           std::pair {"linearElectronUnfitted", &drawn.second}}) {
        const ChartSeries &points = series(form, QString::fromLatin1(id));
        if (!points.isActive())
            continue;
        for (int index = 0; index < points.count(); ++index)
            temperatures->push_back(points.xAt(index));
    }
    return drawn;
}

} // namespace

class TestFitDialog : public QObject, FileWindowFixture
{
    Q_OBJECT

private:
    // The silicon example run, and the synthetic measurement of the README imported.
    void loadExample()
    {
        m_form->openDataFileNamed(examplePath(QStringLiteral("si_default.txt")));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        m_form->importMeasurementNamed(examplePath(QStringLiteral("si_hall.csv")));
        QVERIFY(m_dialogs->messages.isEmpty());
    }
    FitDialog *openDialog(const QStringList &varied)
    {
        m_form->menuActions().fit->trigger();
        auto *dialog = m_form->findChild<FitDialog *>();
        if (!dialog)
            qFatal("Run > Fit... opened no dialog");
        for (const QString &name : varied)
            control<QCheckBox>(dialog, QStringLiteral("Vary ") + name)->setChecked(true);
        return dialog;
    }
    QString report(FitDialog *dialog) const
    {
        return control<QPlainTextEdit>(dialog, QStringLiteral("Fit results"))->toPlainText();
    }
    void clickButton(FitDialog *dialog, const QString &name) const
    {
        control<QPushButton>(dialog, name)->click();
    }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    // The reported values, four digits each, become the tables' texts, and the run follows.
    void applyWritesReportedValues()
    {
        loadExample();
        const DataFileSettings before = m_form->findChild<SettingsPage *>()->inputs();
        FitDialog *dialog = openDialog({"Nd1", "dEd1", "Na1"});
        clickButton(dialog, "Start fit");
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isFitting(), 60000);
        const QString text = report(dialog);
        QVERIFY2(text.startsWith("The fit converged"), qPrintable(text));
        QVERIFY(text.contains("Correlations:"));
        QVERIFY(control<QPushButton>(dialog, "Apply")->isEnabled());

        clickButton(dialog, "Apply");
        QTRY_VERIFY(!m_form->findChild<FitDialog *>());
        const std::vector<ImpurityLevel> donors = m_form->donorPanel().levels();
        const std::vector<ImpurityLevel> acceptors = m_form->acceptorPanel().levels();
        QCOMPARE(QString::fromStdString(donors.at(0).density), reportedValue(text, "Nd1"));
        QCOMPARE(QString::fromStdString(donors.at(0).energy), reportedValue(text, "dEd1"));
        QCOMPARE(QString::fromStdString(acceptors.at(0).density), reportedValue(text, "Na1"));
        // Not varied: as typed.
        QCOMPARE(acceptors.at(0).energy, before.acceptors.at(0).energy);
        QCOMPARE(donors.at(0).element, before.donors.at(0).element);
        // The measurement's truth, 2E16 at 44 meV, to the scatter of its points.
        QVERIFY(std::abs(std::stod(donors.at(0).density) / 2e16 - 1) < 0.1);
        QVERIFY(std::abs(std::stod(donors.at(0).energy) - 44) < 1.5);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        QVERIFY(m_form->runController()->hasResults());
    }

    // Close after a fit, and Cancel during one, leave the settings as they were.
    void closeAndCancelChangeNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Close after the fit") << false;
        QTest::newRow("Cancel during the fit") << true;
    }
    void closeAndCancelChangeNothing()
    {
        QFETCH(bool, cancel);
        loadExample();
        const DataFileSettings before = m_form->findChild<SettingsPage *>()->inputs();
        FitDialog *dialog = openDialog({"Nd1", "dEd1", "Na1", "dEa1"});
        {
            // The fit's thread waits until Cancel has been clicked, however fast the machine.
            test::HeldThreadStarter held;
            clickButton(dialog, "Start fit");
            QCOMPARE(held.starts.load(), 1);
            if (cancel)
                clickButton(dialog, "Cancel fit");
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isFitting(), 60000);
        if (cancel) {
            QVERIFY2(report(dialog).contains("cancelled"), qPrintable(report(dialog)));
            QVERIFY(!control<QPushButton>(dialog, "Apply")->isEnabled());
        }
        clickButton(dialog, "Close");
        QTRY_VERIFY(!m_form->findChild<FitDialog *>());
        QCOMPARE(m_form->findChild<SettingsPage *>()->inputs(), before);
    }

    // A fit that cannot start says why and starts nothing.
    void refusedStartSaysWhy_data()
    {
        QTest::addColumn<QStringList>("varied");
        QTest::addColumn<QString>("hallFactor");
        QTest::addColumn<QString>("message");
        const QString hallFactor = "Please input a Hall factor from 0.5 to 2";
        QTest::newRow("nothing to vary") << QStringList {} << "1"
                                         << "Choose at least one parameter to fit";
        QTest::newRow("Hall factor 0") << QStringList {"Nd1"} << "0" << hallFactor;
        QTest::newRow("Hall factor 1e-300 held") << QStringList {"Nd1"} << "1e-300" << hallFactor;
        QTest::newRow("Hall factor 3 varied") << QStringList {"Nd1", "rH"} << "3" << hallFactor;
        QTest::newRow("Hall factor letters") << QStringList {"Nd1"} << "abc" << hallFactor;
        QTest::newRow("Hall factor empty") << QStringList {"Nd1"} << "" << hallFactor;
    }
    void refusedStartSaysWhy()
    {
        QFETCH(QStringList, varied);
        QFETCH(QString, hallFactor);
        QFETCH(QString, message);
        loadExample();
        FitDialog *dialog = openDialog(varied);
        control<QLineEdit>(dialog, "Hall factor")->setText(hallFactor);
        clickButton(dialog, "Start fit");
        QCOMPARE(m_dialogs->messages, QStringList {message});
        QVERIFY(!dialog->isFitting());
        QVERIFY(report(dialog).isEmpty());
        QVERIFY(control<QPushButton>(dialog, "Start fit")->isEnabled());
    }

    // The dialog describes the measurement it fits, and starts from the Hall factor its file
    // gives.
    void startsFromTheMeasuredHallFactor_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("hallFactor");
        QTest::addColumn<QString>("description");
        QTest::newRow("table without a header")
            << examplePath("si_hall.csv") << "1"
            << "Measured: si_hall.csv, 40 temperatures\nBoltzmann statistics";
        QTest::newRow("Hall system export, factor 1.15")
            << fixturePath("hall_typed_latin1.txt") << "1.15"
            << QStringLiteral("Measured: sample 7, 2 temperatures (1 row with ERROR left out); "
                              "Hall factor 1.15, thickness 3 \u00b5m\nBoltzmann statistics");
    }
    void startsFromTheMeasuredHallFactor()
    {
        QFETCH(QString, file);
        m_form->openDataFileNamed(examplePath("si_default.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        m_form->importMeasurementNamed(file);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('|')));
        FitDialog *dialog = openDialog({});
        QTEST(control<QLineEdit>(dialog, "Hall factor")->text(), "hallFactor");
        QTEST(control<QLabel>(dialog, "Fitted measurement")->text(), "description");
    }

    // The points outside the range typed are drawn hollow while the dialog is open; after a
    // fit they stay so and the report says which points were fitted; closing without a fit
    // puts back what was drawn.
    void hollowPointsFollowTheRange_data()
    {
        using Temperatures = std::vector<double>;
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Temperatures>("inside");
        QTest::addColumn<Temperatures>("outside");
        QTest::addColumn<QString>("fitted");
        QTest::newRow("every point")
            << ""
            << "" << Temperatures {50, 100, 150, 200, 300} << Temperatures {} << "Fitted: 5 points";
        QTest::newRow("from 100 to 200 K")
            << "100"
            << "200" << Temperatures {100, 150, 200} << Temperatures {50, 300}
            << "Fitted: 3 points from T = 100 to 200 K (2 outside left out)";
        QTest::newRow("from 120 K") << "120"
                                    << "" << Temperatures {150, 200, 300} << Temperatures {50, 100}
                                    << "Fitted: 3 points above T = 120 K (2 outside left out)";
        QTest::newRow("to 99.5 K")
            << ""
            << "99.5" << Temperatures {50} << Temperatures {100, 150, 200, 300} << "";
    }
    void hollowPointsFollowTheRange()
    {
        using Temperatures = std::vector<double>;
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(Temperatures, inside);
        QFETCH(Temperatures, outside);
        QFETCH(QString, fitted);
        m_form->openDataFileNamed(examplePath("si_default.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);
        const QString file = m_folder->filePath("five.csv");
        QVERIFY(writeFile(file, fiveTemperatures));
        m_form->importMeasurementNamed(file);
        setChecked(radioButton(*m_form, "Temperature Linear"), true);
        const auto everyPoint = std::pair {Temperatures {50, 100, 150, 200, 300}, Temperatures {}};
        QCOMPARE(drawnTemperatures(*m_form), everyPoint);

        // Typed, the range is drawn at once; closed without a fit, it goes.
        FitDialog *dialog = openDialog({"Nd1"});
        QTest::keyClicks(control<QLineEdit>(dialog, "Fit from"), from);
        QTest::keyClicks(control<QLineEdit>(dialog, "Fit to"), to);
        QCOMPARE(drawnTemperatures(*m_form), std::pair(inside, outside));
        clickButton(dialog, "Close");
        QTRY_VERIFY(!m_form->findChild<FitDialog *>());
        QCOMPARE(drawnTemperatures(*m_form), everyPoint);

        // After a fit the range stays drawn, and the dialog opens with it.
        dialog = openDialog({"Nd1"});
        QTest::keyClicks(control<QLineEdit>(dialog, "Fit from"), from);
        QTest::keyClicks(control<QLineEdit>(dialog, "Fit to"), to);
        clickButton(dialog, "Start fit");
        if (fitted.isEmpty()) {
            // One point cannot fit one parameter: the fit says so and starts nothing.
            QCOMPARE(m_dialogs->messages.size(), 1);
            QVERIFY2(m_dialogs->messages[0].contains("has 1 point"),
                     qPrintable(m_dialogs->messages[0]));
            clickButton(dialog, "Close");
            QTRY_VERIFY(!m_form->findChild<FitDialog *>());
            QCOMPARE(drawnTemperatures(*m_form), everyPoint);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isFitting(), 60000);
        QVERIFY2(report(dialog).contains(fitted), qPrintable(report(dialog)));
        clickButton(dialog, "Close");
        QTRY_VERIFY(!m_form->findChild<FitDialog *>());
        QCOMPARE(drawnTemperatures(*m_form), std::pair(inside, outside));
        dialog = openDialog({});
        QCOMPARE(control<QLineEdit>(dialog, "Fit from")->text(), from);
        QCOMPARE(control<QLineEdit>(dialog, "Fit to")->text(), to);
        clickButton(dialog, "Close");
        QTRY_VERIFY(!m_form->findChild<FitDialog *>());

        // A new measurement is drawn whole.
        m_form->importMeasurementNamed(file);
        QCOMPARE(drawnTemperatures(*m_form), everyPoint);
    }

    // A range that cannot be read is refused with its reason, and nothing starts.
    void badRangeIsRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("words");
        QTest::newRow("lowest above highest") << "200"
                                              << "100"
                                              << "lowest must lie below";
        QTest::newRow("letters") << "abc"
                                 << ""
                                 << "abc";
        QTest::newRow("zero") << "0"
                              << ""
                              << "above 0 K";
    }
    void badRangeIsRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, words);
        loadExample();
        FitDialog *dialog = openDialog({"Nd1"});
        control<QLineEdit>(dialog, "Fit from")->setText(from);
        control<QLineEdit>(dialog, "Fit to")->setText(to);
        clickButton(dialog, "Start fit");
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages[0].contains(words), qPrintable(m_dialogs->messages[0]));
        QVERIFY(!dialog->isFitting());
        QVERIFY(report(dialog).isEmpty());
    }
};

QTEST_MAIN(TestFitDialog)
#include "tst_fit_dialog.moc"
