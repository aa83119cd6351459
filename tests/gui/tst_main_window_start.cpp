// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/form_probe.h"
#include "gui/fake_dialogs.h"
#include "gui/main_window.h"
#include "gui/settings/settings_controls.h"
#include "gui/window_shell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace quorvane;
using namespace quorvane::test;

// The state the window opens in.
class TestMainWindowStart : public QObject
{
    Q_OBJECT

private slots:
    // Each data row gets a newly built window, so every probe sees the opening state and not what
    // another probe left.
    void init()
    {
        m_form = std::make_unique<MainWindow>();
        // The window has to be on screen for the probes that ask isVisible(): in a window not
        // shown they would get false whatever the panel's own state.
        m_form->show();
    }
    void cleanup() { m_form.reset(); }

    void flags_data()
    {
        // Each row carries the function that reads the window, and flags() runs it later. The
        // window is a parameter because the table is filled before init(), while m_form is still
        // null.
        QTest::addColumn<std::function<bool(MainWindow &)>>("probe");
        QTest::addColumn<bool>("expected");
        using F = MainWindow &;
        // The parameter type turns each lambda into the std::function that the column was declared
        // with; streaming the bare lambda would not match the column type.
        auto row = [](const char *name, std::function<bool(MainWindow &)> probe, bool expected) {
            QTest::newRow(name) << probe << expected;
        };
        // Compares the page in front with the page found by its title, so the order of the tabs
        // does not matter.
        row(
            "Settings page shown",
            [](F f) { return currentPage(&f) == page(&f, QStringLiteral("Settings")); }, true);
        row(
            "carrier chart page shown", [](F f) { return chartPages(f)->currentIndex() == 0; },
            true);
        row(
            "Advanced mode unchecked",
            [](F f) { return settingsOf(f).advancedModeCheck->isChecked(); }, false);
        // The Settings page is in front and the window is shown, so false here means that the
        // panel itself is hidden and not merely covered by another tab.
        row(
            "material constants hidden",
            [](F f) { return settingsOf(f).materialConstantsPanel->isVisible(); }, false);
        row(
            "electron checked", [](F f) { return checkBox(f, "electron")->isChecked(); }, true);
        row(
            "hole checked", [](F f) { return checkBox(f, "hole")->isChecked(); }, true);
        row(
            "Line checked", [](F f) { return checkBox(f, "Line")->isChecked(); }, true);
        row(
            "Point unchecked", [](F f) { return checkBox(f, "Point")->isChecked(); }, false);
        // This choice has to agree with the logarithmic left axis probed further down.
        row(
            "Scale Semilog", [](F f) { return radioButton(f, "Scale Semilog")->isChecked(); },
            true);
        // Goes together with the active inverse lines and the inactive linear one below, and with
        // the "Temperature[1000/K]" title in texts_data().
        row(
            "Temperature Inverse",
            [](F f) { return radioButton(f, "Temperature Inverse")->isChecked(); }, true);
        // The box is on a chart page that is not in front at start, so isVisible() would be false.
        // isVisibleTo() asks whether it would show once that page does.
        row(
            "Pointer box shown",
            [](F f) {
                return pointerBox(f)->isVisibleTo(
                    page(&f, QStringLiteral("Fig,(Temperature dependence)")));
            },
            true);
        row(
            "Save As disabled", [](F f) { return f.menuActions().saveAsMenu->isEnabled(); }, false);
        // Pause, Stop and Restart start disabled while Run is enabled.
        row(
            "Pouse disabled", [](F f) { return f.menuActions().pause->isEnabled(); }, false);
        row(
            "Stop disabled", [](F f) { return f.menuActions().stop->isEnabled(); }, false);
        row(
            "Restart disabled", [](F f) { return f.menuActions().restart->isEnabled(); }, false);
        row(
            "Open enabled", [](F f) { return f.menuActions().open->isEnabled(); }, true);
        row(
            "All Clear enabled", [](F f) { return f.menuActions().allClear->isEnabled(); }, true);
        row(
            "Run enabled", [](F f) { return f.menuActions().run->isEnabled(); }, true);
        row(
            "defult enabled", [](F f) { return f.menuActions().defaultSetting->isEnabled(); },
            true);
        // Asks for visibility, not for the enabled state: the action exists but is left out of the
        // menu.
        row(
            "Help item hidden", [](F f) { return f.menuActions().help->isVisible(); }, false);
        row(
            "Version shown", [](F f) { return f.menuActions().version->isVisible(); }, true);
        row(
            "Majority edit read-only",
            [](F f) {
                return control<QLineEdit>(&f, QStringLiteral("Majority Carrier"))->isReadOnly();
            },
            true);
        row(
            "Minority edit read-only",
            [](F f) {
                return control<QLineEdit>(&f, QStringLiteral("Minority Carrier"))->isReadOnly();
            },
            true);
        row(
            "Type edit read-only",
            [](F f) { return control<QLineEdit>(&f, QStringLiteral("Type"))->isReadOnly(); }, true);
        row(
            "chart left axis logarithmic",
            [](F f) { return f.chartPanel().carrierChart().leftAxisLogarithmic(); }, true);
        row(
            "inverseElectronLine active",
            [](F f) { return series(f, "inverseElectronLine").isActive(); }, true);
        row(
            "inverseHoleLine active", [](F f) { return series(f, "inverseHoleLine").isActive(); },
            true);
        // The linear series exists from the start but is switched off, as the axis opens in the
        // inverse form.
        row(
            "linearElectronLine inactive",
            [](F f) { return series(f, "linearElectronLine").isActive(); }, false);
        row(
            "carrierMarker inactive", [](F f) { return series(f, "carrierMarker").isActive(); },
            false);
    }
    void flags()
    {
        QFETCH(std::function<bool(MainWindow &)>, probe);
        QFETCH(bool, expected);
        QCOMPARE(probe(*m_form), expected);
    }

    void texts_data()
    {
        QTest::addColumn<std::function<QString(MainWindow &)>>("probe");
        QTest::addColumn<QString>("expected");
        using F = MainWindow &;
        // The expected text is decoded as UTF-8 because some headers contain characters outside
        // ASCII, such as "⊿Ed[meV]".
        auto row = [](const char *name, std::function<QString(MainWindow &)> probe,
                      const char *expected) {
            QTest::newRow(name) << probe << QString::fromUtf8(expected);
        };
        row(
            "caption", [](F f) { return f.windowTitle(); }, "Quorvane (version100)");
        row(
            "material selector", [](F f) { return settingsOf(f).materialSelector->currentText(); },
            "Materials");
        row(
            "donor selector", [](F f) { return settingsOf(f).donorSelector->currentText(); },
            "Donor");
        row(
            "acceptor selector", [](F f) { return settingsOf(f).acceptorSelector->currentText(); },
            "Acceptor");
        row(
            "start temperature", [](F f) { return settingsOf(f).startTemperatureEdit->text(); },
            "10");
        row(
            "end temperature", [](F f) { return settingsOf(f).endTemperatureEdit->text(); },
            "1000");
        row(
            "step temperature", [](F f) { return settingsOf(f).stepTemperatureEdit->text(); },
            "10");
        // Covers the four level edits by number. The index is captured by value, since the
        // function runs long after the loop has ended.
        for (const auto &[name, index] :
             {std::pair {"edit 1", 1}, {"edit 2", 2}, {"edit 3", 3}, {"edit 4", 4}}) {
            QTest::newRow(name) << std::function<QString(MainWindow &)>([index](F f) {
                QLineEdit *edits[]
                    = {settingsOf(f).donorEnergyEdit, settingsOf(f).donorDensityEdit,
                       settingsOf(f).acceptorEnergyEdit, settingsOf(f).acceptorDensityEdit};
                // The numbers start at 1 and the array at 0: "edit 3" reads edits[2], the acceptor
                // energy. The expected QString() is null, but Qt compares a null string and an
                // empty one as equal.
                return edits[index - 1]->text();
            }) << QString();
        }
        row(
            "material edit Eg(0)", [](F f) { return settingsOf(f).bandgapAtZeroEdit->text(); }, "");
        row(
            "material edit Mc", [](F f) { return settingsOf(f).conductionMinimaEdit->text(); }, "");
        // Row 0 of the result model holds the headers, so this and the next four rows ask for row
        // 0 and the data begin at row 1.
        row(
            "data header 0",
            [](F f) {
                return f.resultsPanel().resultModel().cellText(quorvane::ResultColumn::Temperature,
                                                               0);
            },
            "Temperature[K]");
        row(
            "data header 1",
            [](F f) {
                return f.resultsPanel().resultModel().cellText(quorvane::ResultColumn::Electrons,
                                                               0);
            },
            "Density of free electrons[cm^-3]");
        row(
            "data header 2",
            [](F f) {
                return f.resultsPanel().resultModel().cellText(quorvane::ResultColumn::Holes, 0);
            },
            "Density of free holes[cm^-3]");
        row(
            "data header 3",
            [](F f) {
                return f.resultsPanel().resultModel().cellText(quorvane::ResultColumn::Fermi, 0);
            },
            "Fermi energy level[eV]");
        row(
            "data header 4",
            [](F f) {
                return f.resultsPanel().resultModel().cellText(quorvane::ResultColumn::Bandgap, 0);
            },
            "Energy bandgap[eV]");
        // The helper takes the column before the row: (table, 1, 0) is the second header cell, not
        // the first cell of the second row.
        row(
            "donor header 0", [](F f) { return cellText(settingsOf(f).donorTable, 0, 0); },
            "Donor");
        row(
            "donor header 1", [](F f) { return cellText(settingsOf(f).donorTable, 1, 0); },
            "⊿Ed[meV]");
        row(
            "donor header 2", [](F f) { return cellText(settingsOf(f).donorTable, 2, 0); },
            "Nd[cm^-3]");
        row(
            "acceptor header 0", [](F f) { return cellText(settingsOf(f).acceptorTable, 0, 0); },
            "Acceptor");
        row(
            "acceptor header 1", [](F f) { return cellText(settingsOf(f).acceptorTable, 1, 0); },
            "⊿Ea[meV]");
        row(
            "acceptor header 2", [](F f) { return cellText(settingsOf(f).acceptorTable, 2, 0); },
            "Na[cm^-3]");
        // Row 1 is the first row below the headers, and it is empty until there are results.
        row(
            "first data cell empty",
            [](F f) {
                return f.resultsPanel().resultModel().cellText(quorvane::ResultColumn::Temperature,
                                                               1);
            },
            "");
        // The title for the inverse axis: a temperature of 100 K stands at 1000/100 = 10. The
        // Fermi chart is asked here, so it must open with the same kind of axis as the carrier
        // chart.
        row(
            "bottom axis title", [](F f) { return f.chartPanel().fermiChart().bottomAxisTitle(); },
            "Temperature[1000/K]");
        row(
            "carrier foot text", [](F f) { return f.chartPanel().carrierChart().footText(); },
            "Fig.    Temparature dependence of Carrier Concentration");
    }
    void texts()
    {
        QFETCH(std::function<QString(MainWindow &)>, probe);
        QFETCH(QString, expected);
        QCOMPARE(probe(*m_form), expected);
    }

    void tableSizes_data()
    {
        // 1 stands for the result table, 2 for the donors and 3 for the acceptors. tableSizes()
        // computes an array index from this number, so a new table needs a change there too.
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // The row counts include the header row, so 20 rows leave 19 for data and 5 leave 4.
        QTest::newRow("data table 20 x 5") << 1 << 20 << 5;
        QTest::newRow("donor table 5 x 3") << 2 << 5 << 3;
        QTest::newRow("acceptor table 5 x 3") << 3 << 5 << 3;
    }
    void tableSizes()
    {
        QFETCH(int, table);
        QFETCH(int, rows);
        QFETCH(int, columns);
        // The result table is checked through its model; the two level tables are reached through
        // their views.
        if (table == 1) {
            const quorvane::ResultTableModel *model = &m_form->resultsPanel().resultModel();
            QCOMPARE(model->tableRowCount(), rows);
            QCOMPARE(model->columnCount(), columns);
            // The view on the page must use this very model, or the sizes and texts checked here
            // would say nothing about what the user sees.
            QCOMPARE(control<QTableView>(m_form.get(), QStringLiteral("Results"))->model(), model);
            // Starts at 1 to skip the headers: 19 rows of 5 columns, 95 cells, must be empty. The
            // cast relies on the ResultColumn values being the column numbers 0 to 4.
            for (int row = 1; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    QVERIFY(model->cellText(quorvane::ResultColumn(column), row).isEmpty());
            // Table 1 must not go on: table - 2 would be -1, an index before the start of the
            // array.
            return;
        }
        QTableView *grids[] = {settingsOf(*m_form).donorTable, settingsOf(*m_form).acceptorTable};
        // 2 gives index 0, the donors, and 3 gives index 1, the acceptors.
        QTableView *grid = grids[table - 2];
        QCOMPARE(tableRowCount(grid), rows);
        QCOMPARE(grid->model()->columnCount(), columns);
        // Again without the header row: 4 rows of 3 columns, 12 cells.
        for (int row = 1; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                QVERIFY(cellText(grid, column, row).isEmpty());
    }

    void countersStartAtZero()
    {
        QCOMPARE(m_form->donorPanel().levelCount(), 0);
        QCOMPARE(m_form->acceptorPanel().levelCount(), 0);
        QCOMPARE(m_form->resultsPanel().resultModel().nextResultRow(), 0);
        QCOMPARE(m_form->chartPanel().pointerIndex(), 0);
        // Index 0 alone could also mean a first point, so the quantity is checked as well: None
        // says that the pointer is on no curve.
        QCOMPARE(m_form->chartPanel().pointerQuantity(), PointerQuantity::None);
    }

    void helpMenuShowsOnlyVersionBelowSeparator()
    {
        QStringList shown;
        // Hidden actions are skipped, since the menu holds more than it shows. A separator has no
        // useful text and is written as "-".
        for (QAction *action : m_form->menuActions().helpMenu->menu()->actions()) {
            if (action->isVisible())
                shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        // Comparing the whole list also catches an extra visible item or a changed order. The "&"
        // marks the shortcut letter and is part of the action's text.
        QCOMPARE(shown, (QStringList {QStringLiteral("-"), QStringLiteral("Version(&A)")}));
    }

    // Kept in the menu is not enough: the open menu must lay the separator out and draw its
    // line clear of the menu's border, above "Version(&A)".
    void helpMenuDrawsItsSeparator()
    {
        QMenu *help = m_form->menuActions().helpMenu->menu();
        // popup() returns at once, whereas exec() would wait for the user and stop the test here.
        help->popup(m_form->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // The rectangles and the picture are taken while the menu is open and laid out, all in the
        // menu's own coordinates, so that they can be compared with each other.
        const QRect separator = help->actionGeometry(m_form->menuActions().versionSeparator);
        const QRect version = help->actionGeometry(m_form->menuActions().version);
        const QImage picture = help->grab().toImage();
        // Closed before the checks that follow, because a failing QVERIFY returns at once and
        // would leave the menu open.
        help->hide();
        // A hidden action gets no place in the menu, so the Help item must have an empty
        // rectangle.
        QVERIFY(help->actionGeometry(m_form->menuActions().help).isEmpty());
        QVERIFY2(separator.height() > 0 && separator.width() > 0, "separator laid out");
        // QRect::bottom() is the last row inside the rectangle: with top 5 and height 9 it is 13,
        // so the next item may start at 14.
        QVERIFY2(separator.bottom() < version.top(), "separator above Version(&A)");

        // Down the middle of the menu, above "Version(&A)": the border, plain ground, then
        // the separator's line, apart from the border.
        const int x = picture.width() / 2;
        // The plain background colour, taken from the row just above the last one of the Version
        // item, at the same x as the scan.
        const QColor ground = picture.pixelColor(x, version.bottom() - 1);
        int drawnRuns = 0;
        // Counts runs of pixels that differ from the ground; a run starts at y = 0 or below a
        // ground pixel. Border, border, ground, ground, line, ground gives 2. A line touching the
        // border would merge with it and give 1.
        for (int y = 0; y < version.top(); ++y) {
            const bool drawn = picture.pixelColor(x, y) != ground;
            if (drawn && (y == 0 || picture.pixelColor(x, y - 1) == ground))
                ++drawnRuns;
        }
        // One run for the border and one for the line. Neighbouring rows in different shades still
        // count as one run, since each is only compared with the ground.
        QVERIFY2(drawnRuns >= 2, "separator line drawn apart from the menu's border");
    }

    void runHasF5() { QCOMPARE(m_form->menuActions().run->shortcut(), QKeySequence(Qt::Key_F5)); }

    void exitClosesWithoutQuestion()
    {
        // Set up before the action is triggered, so that a question asked on closing would be
        // found in messages.
        FakeDialogs dialogs;
        // The spy has to be connected before trigger(), or it would miss the signal.
        QSignalSpy exit(m_form->menuActions().exit, &QAction::triggered);
        m_form->menuActions().exit->trigger();
        QCOMPARE(exit.count(), 1);
        // Closing only hides the window; m_form still owns it, so it can be asked for its state
        // until cleanup().
        QVERIFY(!m_form->isVisible());
        QVERIFY(dialogs.messages.isEmpty());
    }

private:
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(TestMainWindowStart)
#include "tst_main_window_start.moc"
