// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/form_probe.h"
#include "gui/fake_dialogs.h"
#include "gui/main_window.h"
#include "gui/settings/input_model_support.h"
#include "gui/settings/settings_controls.h"
#include "gui/window_shell.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

// Check boxes and radio buttons set from code run their handler as a click would, once
// and only on a change; combo boxes set from code do not run theirs. Each case puts what a
// handler changes into a state the handler would not leave, so what is shown afterwards
// tells whether it ran.
class TestEventBinding : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so what one row checks or hides cannot reach the next. The window
    // is not shown here, so isVisible() would be false for everything in it; the checks below use
    // isHidden() or isVisibleTo() instead.
    void init() { m_form = std::make_unique<MainWindow>(); }
    void cleanup() { m_form.reset(); }

    // "whenOff" names the button that goes off as the control goes on: what is shown is then
    // read the moment it goes off, before the control's own handler runs.
    void checkedFromCode_data()
    {
        // Controls and watched items are given by name because Qt Test fills the table before
        // init() runs, when there is no window to take pointers from. The names are resolved later
        // by buttonNamed(), seen() and show().
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("watched");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("whenOff");
        const QString constants = QStringLiteral("Material constants");
        const QString electronLine = QStringLiteral("inverseElectronLine");
        const QString title = QStringLiteral("Temperature axis title");
        const QString scale = QStringLiteral("Carrier scale");
        QTest::newRow("Advanced mode on") << "advancedModeCheck" << true << constants << "hidden"
                                          << "shown"
                                          << "";
        // The box is already off in a new window, so setting it off again is no change. The
        // constants are forced to show first; a handler run would hide them.
        QTest::newRow("Advanced mode stays off")
            << "advancedModeCheck" << false << constants << "shown"
            << "shown"
            << "";
        QTest::newRow("electron off") << "electronCheck" << false << electronLine << "shown"
                                      << "hidden"
                                      << "";
        // The box starts checked, so this is no change either. The line is hidden by hand, and a
        // handler run would bring it back.
        QTest::newRow("electron stays on") << "electronCheck" << true << electronLine << "hidden"
                                           << "hidden"
                                           << "";
        // Point starts unchecked, so this is a real change, and its handler has to bring back the
        // Pointer box hidden beforehand.
        QTest::newRow("Point on") << "pointCheck" << true << "Pointer"
                                  << "hidden"
                                  << "shown"
                                  << "";
        // "none" is a title that neither radio button's handler would write, so any handler run
        // replaces it and can be seen.
        QTest::newRow("Temperature Linear on")
            << "linearTemperatureRadio" << true << title << "none"
            << "Temperature[K]"
            << "";
        // Checking Linear unchecks Inverse first. At that moment the title must still be "none";
        // Linear's own handler replaces it only afterwards, which the row above checks.
        QTest::newRow("Temperature Inverse not run when Linear checked")
            << "linearTemperatureRadio" << true << title << "none"
            << "none"
            << "inverseTemperatureRadio";
        // Inverse is checked in a new window, so its handler must not run and the title stays
        // "none".
        QTest::newRow("Temperature Inverse stays on")
            << "inverseTemperatureRadio" << true << title << "none"
            << "none"
            << "";
        QTest::newRow("Scale Linear on") << "linearScaleRadio" << true << scale << "Semilog"
                                         << "Linear"
                                         << "";
        // Semilog is the checked button while the axis is set to linear by hand. If Semilog's
        // handler also ran on being unchecked, the axis would read "Semilog" at that moment.
        QTest::newRow("Scale Semilog not run when unchecked")
            << "linearScaleRadio" << true << scale << "Linear"
            << "Linear"
            << "semilogScaleRadio";
    }
    void checkedFromCode()
    {
        QFETCH(QString, control);
        QFETCH(bool, checked);
        QFETCH(QString, watched);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, whenOff);
        QAbstractButton *target = buttonNamed(control);
        QVERIFY(target);
        show(watched, before);
        // Confirms that the starting state was really taken. Without this, a row that expects no
        // change could pass or fail for the wrong reason.
        QCOMPARE(seen(watched), before);
        // Stays empty if the other button never goes off. None of the expected texts is empty, so
        // the comparison at the end then fails.
        QString seenWhenOff;
        if (!whenOff.isEmpty()) {
            QAbstractButton *goingOff = buttonNamed(whenOff);
            QVERIFY(goingOff);
            // Qt calls slots in the order they were connected. The window made its connections
            // earlier, so a handler of its own on this signal has already run when the lambda
            // reads the state.
            connect(goingOff, &QAbstractButton::toggled, this, [&](bool on) {
                if (!on)
                    seenWhenOff = seen(watched);
            });
        }

        // setChecked() emits toggled, and only when the state changes; it does not emit clicked. A
        // handler bound to clicked would therefore miss this call.
        target->setChecked(checked);

        // Rows with a whenOff button compare the reading taken during the switch, since by now the
        // target's own handler has changed what is watched. The others compare the state as it is
        // now.
        QCOMPARE(whenOff.isEmpty() ? seen(watched) : seenWhenOff, after);
    }

    void advancedModeShowsConstants()
    {
        // Goes through the panel's own call instead of the check box. Visibility is asked relative
        // to the Settings page because the window itself is not on screen.
        m_form->materialPanel().setAdvancedMode(true);
        QVERIFY(settingsOf(*m_form).materialConstantsPanel->isVisibleTo(
            quorvane::test::page(m_form.get(), QStringLiteral("Settings"))));
        m_form->materialPanel().setAdvancedMode(false);
        QVERIFY(!settingsOf(*m_form).materialConstantsPanel->isVisibleTo(
            quorvane::test::page(m_form.get(), QStringLiteral("Settings"))));
    }

    // A run of the selector's handler would put the constants or the catalogue energy of what
    // the selector reads at some step over the watched box's text.
    void comboSetFromCodeRunsNothing_data()
    {
        // Each row pairs a selector with the edit that its handler would fill.
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("watched");
        QTest::newRow("material") << "Select Material"
                                  << "Eg at T=0[K]:Eg(0)";
        QTest::newRow("donor") << "Donor element"
                               << "Ionization energy:⊿Ed=Ec-Ed";
        QTest::newRow("acceptor") << "Acceptor element"
                                  << "Ionization energy:⊿Ea=Ea-Ev";
    }
    void comboSetFromCodeRunsNothing()
    {
        QFETCH(QString, selector);
        QFETCH(QString, watched);
        FakeDialogs dialogs;
        // A pick does run the handler, so it has to come before the marker text is written below.
        // It also gives the donor and acceptor rows a chosen material to work with.
        QVERIFY(pick(settingsOf(*m_form).materialSelector, QStringLiteral("Si")));
        auto *box = quorvane::test::control<QComboBox>(m_form.get(), selector);
        auto *edit = quorvane::test::control<QLineEdit>(m_form.get(), watched);
        edit->setText(QStringLiteral("untouched"));

        // Five ways for code to alter the box: a new item, the edit text, the index, the current
        // text and the line edit itself. Qt emits signals such as currentIndexChanged and
        // editTextChanged for changes made by code too, so a handler that acted on those alone
        // would overwrite the marker.
        box->addItem(QStringLiteral("Extra"));
        box->setEditText(QStringLiteral("Si"));
        box->setCurrentIndex(0);
        box->setCurrentText(QStringLiteral("Ge"));
        box->lineEdit()->setText(QStringLiteral("GaAs"));

        QCOMPARE(edit->text(), QStringLiteral("untouched"));
        // Shows that the last step did reach the box, so the untouched edit is not just the result
        // of calls without effect.
        QCOMPARE(box->currentText(), QStringLiteral("GaAs"));
    }

    // The change handler puts the placeholder back into an emptied selector.
    void comboTypingRunsChange()
    {
        FakeDialogs dialogs;
        // Replaces the text as a user's typing would, in contrast to the setters in the case
        // above, which must leave the handler alone.
        typeOver(settingsOf(*m_form).donorSelector, QString());
        QCOMPARE(settingsOf(*m_form).donorSelector->currentText(), QStringLiteral("Donor"));
    }

    // The change handler shows the picked element's catalogue energy.
    void comboPickRunsChange()
    {
        FakeDialogs dialogs;
        QVERIFY(pick(settingsOf(*m_form).materialSelector, QStringLiteral("Si")));
        // The material is picked first because the expected 45 is the energy of B in Si.
        QVERIFY(pick(settingsOf(*m_form).acceptorSelector, QStringLiteral("B")));
        QCOMPARE(settingsOf(*m_form).acceptorEnergyEdit->text(), QStringLiteral("45"));
    }

private:
    // Turns a name from the data rows into a button of the current window. An unknown name gives
    // nullptr, which the callers catch with QVERIFY before they use the pointer.
    QAbstractButton *buttonNamed(const QString &name) const
    {
        const std::pair<const char *, QAbstractButton *> buttons[]
            = {{"electronCheck", checkBox(*m_form, "electron")},
               {"advancedModeCheck", settingsOf(*m_form).advancedModeCheck},
               {"pointCheck", checkBox(*m_form, "Point")},
               {"linearScaleRadio", radioButton(*m_form, "Scale Linear")},
               {"semilogScaleRadio", radioButton(*m_form, "Scale Semilog")},
               {"linearTemperatureRadio", radioButton(*m_form, "Temperature Linear")},
               {"inverseTemperatureRadio", radioButton(*m_form, "Temperature Inverse")}};
        for (const auto &[buttonName, button] : buttons) {
            if (name == QLatin1String(buttonName))
                return button;
        }
        return nullptr;
    }

    // What the user sees of `watched`: a panel or a series "shown" or "hidden", the carrier
    // chart's scale, or its temperature axis title.
    QString seen(const QString &watched) const
    {
        // Title and scale both belong to the carrier chart, so one reference serves both branches.
        Chart &chart = m_form->chartPanel().carrierChart();
        if (watched == QLatin1String("Temperature axis title"))
            return chart.bottomAxisTitle();
        if (watched == QLatin1String("Carrier scale"))
            return chart.leftAxisLogarithmic() ? QStringLiteral("Semilog")
                                               : QStringLiteral("Linear");
        // Any name not matched so far is taken as the name of a series, so a new kind of watched
        // item needs its own branch ahead of that. isHidden() reads the widget's own flag and
        // works although the window is not shown.
        const bool shown = watched == QLatin1String("Material constants")
            ? !settingsOf(*m_form).materialConstantsPanel->isHidden()
            : watched == QLatin1String("Pointer") ? !pointerBox(*m_form)->isHidden()
                                                  : series(*m_form, watched).isActive();
        return shown ? QStringLiteral("shown") : QStringLiteral("hidden");
    }
    // The counterpart of seen(): both must know the same names and state words, or the check right
    // after show() fails. It sets the panel, box, axis or series directly and leaves the check
    // boxes and radio buttons as they are, which is how a state arises that no handler would
    // leave.
    void show(const QString &watched, const QString &state)
    {
        Chart &chart = m_form->chartPanel().carrierChart();
        // False for every other word, a title or a scale included; only the panel, box and series
        // branches use it.
        const bool shown = state == QLatin1String("shown");
        if (watched == QLatin1String("Temperature axis title"))
            chart.setBottomAxisTitle(state);
        else if (watched == QLatin1String("Carrier scale"))
            chart.setLeftAxisLogarithmic(state == QLatin1String("Semilog"));
        else if (watched == QLatin1String("Material constants"))
            settingsOf(*m_form).materialConstantsPanel->setHidden(!shown);
        else if (watched == QLatin1String("Pointer"))
            pointerBox(*m_form)->setHidden(!shown);
        else
            series(*m_form, watched).setActive(shown);
    }

    // Owns the window. Pointers obtained from it through the helpers are valid only until
    // cleanup().
    std::unique_ptr<MainWindow> m_form;
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestEventBinding)
#include "tst_event_binding.moc"
