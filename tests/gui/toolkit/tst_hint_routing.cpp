// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/form_probe.h"
#include "gui/main_window.h"
#include "gui/settings/settings_controls.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/toolkit/hints.h"
#include "gui/window_shell.h"

#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <QTabWidget>
#include <QTest>
#include <qcustomplot.h>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

// The first status panel follows the control under the mouse.
class TestHintRouting : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets its own shown window, so a hint or text left in the panel by one test cannot
    // reach the next. If the window is not exposed in time, Qt Test skips the test's body.
    void init()
    {
        m_form = std::make_unique<MainWindow>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    // The halves of the first row differ in letter case alone, and QCOMPARE on strings is
    // case-sensitive, so swapping them would fail.
    void splitsShortAndLong_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shortPart");
        QTest::addColumn<QString>("longPart");
        QTest::newRow("two parts") << "Select materials|Select Materials"
                                   << "Select materials"
                                   << "Select Materials";
        // Without a bar the whole text serves as both halves.
        QTest::newRow("no bar is both") << "Exit"
                                        << "Exit"
                                        << "Exit";
        // A bar with nothing after it gives an empty long half; it does not fall back to the short
        // one.
        QTest::newRow("empty long part") << "short|"
                                         << "short"
                                         << "";
    }
    void splitsShortAndLong()
    {
        QFETCH(QString, hint);
        QFETCH(QString, shortPart);
        QFETCH(QString, longPart);
        QCOMPARE(quorvane::shortHint(hint), shortPart);
        QCOMPARE(quorvane::longHint(hint), longPart);
    }

    void enteringControlsWritesTheirLongHint()
    {
        // Into the selector's text field, whose parent carries the hint.
        enter(settingsOf(*m_form).materialSelector->lineEdit());
        QCOMPARE(panel(), QStringLiteral("Select Materials"));
        enter(quorvane::test::control<QCheckBox>(m_form.get(),
                                                 QStringLiteral("Fermi-Dirac statistics")));
        QCOMPARE(panel(), QStringLiteral("Calculate with Fermi-Dirac statistics"));

        showPage(m_form.get(), QStringLiteral("Fig,(Temperature dependence)"));
        enter(pointerBox(*m_form));
        QCOMPARE(panel(), QStringLiteral("Please left-click the point of a figure."));
        enter(stepButton(*m_form, ">"));
        QCOMPARE(panel(), QStringLiteral("Temperature increase one step"));
        enter(checkBox(*m_form, QStringLiteral("Bands and levels")));
        QCOMPARE(panel(), QStringLiteral("Show bands and levels or not"));

        // The chart has no hint. The panel still shows the hint written last, so it is emptied;
        // text from elsewhere would stay, as otherTextStaysUntilTheHintChanges() checks.
        enter(plotOf(m_form->chartPanel().carrierChart()));
        QCOMPARE(panel(), QString());
    }

    void leavingAButtonFallsBackToItsBox()
    {
        showPage(m_form.get(), QStringLiteral("Fig,(Temperature dependence)"));
        enter(stepButton(*m_form, ">>"));
        QCOMPARE(panel(), QStringLiteral("Temperature max"));
        // No Enter is sent to the surrounding box, so its hint must come from handling the
        // button's Leave alone. sendEvent() delivers at once and takes no ownership, which is why
        // the event can live on the stack.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(stepButton(*m_form, ">>"), &leave);
        QCOMPARE(panel(), QStringLiteral("Please left-click the point of a figure."));
    }

    void highlightedMenuCommandWritesItsHint()
    {
        // Emitting hovered() by hand stands in for the mouse and opens no menu. The Save As
        // submenu has no hint, so moving on to it empties the panel.
        emit m_form->menuActions().fileMenu->menu()->hovered(m_form->menuActions().open);
        QCOMPARE(panel(), QStringLiteral("File open"));
        emit m_form->menuActions().fileMenu->menu()->hovered(m_form->menuActions().saveAsMenu);
        QCOMPARE(panel(), QString());
    }

    void otherTextStaysUntilTheHintChanges()
    {
        // Starting on a chart makes the current hint empty. The second chart is then no change of
        // hint, so the text set by hand survives until the temperature box brings a hint of its
        // own.
        enter(plotOf(m_form->chartPanel().carrierChart()));
        statusMessage(m_form.get())->setText(QStringLiteral("read-out"));
        enter(plotOf(m_form->chartPanel().fermiChart()));
        QCOMPARE(panel(), QStringLiteral("read-out"));
        enter(settingsOf(*m_form).startTemperatureEdit);
        QCOMPARE(panel(), QStringLiteral("Input start temperature[K]"));
    }

    // A menu command's message outlives its hint: the mouse leaving the menu for a control
    // without a hint leaves the message in place.
    void commandMessageStaysAfterItsMenuCloses()
    {
        QMenu *run = m_form->menuActions().runMenu->menu();
        emit run->hovered(m_form->menuActions().keepReference);
        QCOMPARE(panel(), QStringLiteral("Keep the curves of this run to compare against"));
        statusMessage(m_form.get())->setText(QStringLiteral("Reference kept: a run"));
        // Here the hint does change, from the command's to none, yet the message stays because the
        // panel no longer shows that hint.
        enter(plotOf(m_form->chartPanel().carrierChart()));
        QCOMPARE(panel(), QStringLiteral("Reference kept: a run"));
        enter(settingsOf(*m_form).startTemperatureEdit);
        QCOMPARE(panel(), QStringLiteral("Input start temperature[K]"));
        // The counterpart: now the panel shows the box's own hint, so the same chart does empty
        // it.
        enter(plotOf(m_form->chartPanel().carrierChart()));
        QCOMPARE(panel(), QString());
    }

    void noToolTips()
    {
        // The search goes through children at every depth, so a tool tip on a nested control is
        // found too and reported by its object name.
        for (QWidget *widget : m_form->findChildren<QWidget *>())
            QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }

private:
    // Hands the widget an Enter event directly, without moving the real mouse. It is handled
    // before the call returns, so panel() can be read next. The widget entered before gets no
    // Leave.
    void enter(QWidget *widget)
    {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &event);
    }
    QString panel() const { return statusMessage(m_form.get())->text(); }

    // Empty between tests; init() fills it and cleanup() destroys the window.
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(TestHintRouting)
#include "tst_hint_routing.moc"
