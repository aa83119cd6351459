// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/form_probe.h"
#include "gui/fake_dialogs.h"
#include "gui/main_window.h"
#include "gui/settings/settings_controls.h"
#include "gui/window_shell.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

// Check boxes and radio buttons set from code run their handler as a click would, once
// and only on a change; combo boxes set from code do not run theirs.
class TestEventBinding : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<MainWindow>();
        m_spy = std::make_unique<QSignalSpy>(m_form.get(), &MainWindow::handlerCalled);
    }
    void cleanup()
    {
        m_spy.reset();
        m_form.reset();
    }

    void checkedFromCode_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("runs");
        QTest::newRow("Advanced mode on")
            << "advancedModeCheck" << true << "toggleAdvancedMode" << 1;
        QTest::newRow("Advanced mode stays off")
            << "advancedModeCheck" << false << "toggleAdvancedMode" << 0;
        QTest::newRow("electron off") << "electronCheck" << false << "electronToggled" << 1;
        QTest::newRow("electron stays on") << "electronCheck" << true << "electronToggled" << 0;
        QTest::newRow("Point on") << "pointCheck" << true << "pointToggled" << 1;
        QTest::newRow("Temperature Linear on")
            << "linearTemperatureRadio" << true << "useLinearTemperatureAxis" << 1;
        QTest::newRow("Temperature Inverse not re-run when Linear checked")
            << "linearTemperatureRadio" << true << "useInverseTemperatureAxis" << 0;
        QTest::newRow("Temperature Inverse stays on")
            << "inverseTemperatureRadio" << true << "useInverseTemperatureAxis" << 0;
        QTest::newRow("Scale Linear on") << "linearScaleRadio" << true << "useLinearScale" << 1;
        QTest::newRow("Scale Semilog not run when unchecked")
            << "linearScaleRadio" << true << "useSemilogScale" << 0;
    }
    void checkedFromCode()
    {
        QFETCH(QString, control);
        QFETCH(bool, checked);
        QFETCH(QString, handler);
        QFETCH(int, runs);
        QAbstractButton *target = buttonNamed(control);
        QVERIFY(target);
        target->setChecked(checked);
        QCOMPARE(runsOf(handler), runs);
    }

    void advancedModeShowsConstants()
    {
        m_form->materialPanel().setAdvancedMode(true);
        QVERIFY(settingsOf(*m_form).materialConstantsPanel->isVisibleTo(
            quorvane::test::page(m_form.get(), QStringLiteral("Settings"))));
        m_form->materialPanel().setAdvancedMode(false);
        QVERIFY(!settingsOf(*m_form).materialConstantsPanel->isVisibleTo(
            quorvane::test::page(m_form.get(), QStringLiteral("Settings"))));
    }

    void comboSetFromCodeRunsNothing_data()
    {
        QTest::addColumn<int>("combo");
        QTest::newRow("material") << 3;
        QTest::newRow("donor") << 1;
        QTest::newRow("acceptor") << 2;
    }
    void comboSetFromCodeRunsNothing()
    {
        QFETCH(int, combo);
        QComboBox *box = comboNumber(combo);
        box->addItem(QStringLiteral("Extra"));
        box->setEditText(QStringLiteral("Si"));
        box->setCurrentIndex(0);
        box->setCurrentText(QStringLiteral("Ge"));
        box->lineEdit()->setText(QStringLiteral("GaAs"));
        QCOMPARE(runsOf(changeHandlerOf(combo)), 0);
    }

    void comboTypingRunsChange()
    {
        FakeDialogs dialogs;
        QTest::keyClick(settingsOf(*m_form).donorSelector->lineEdit(), Qt::Key_X);
        QCOMPARE(runsOf(QStringLiteral("selectDonorElement")), 1);
    }

    void comboPickRunsChange()
    {
        FakeDialogs dialogs;
        settingsOf(*m_form).acceptorSelector->addItem(QStringLiteral("B"));
        emit settingsOf(*m_form).acceptorSelector->textActivated(QStringLiteral("B"));
        QCOMPARE(runsOf(QStringLiteral("selectAcceptorElement")), 1);
    }

private:
    QAbstractButton *buttonNamed(const QString &name) const
    {
        const std::pair<const char *, QAbstractButton *> buttons[]
            = {{"electronCheck", checkBox(*m_form, "electron")},
               {"advancedModeCheck", settingsOf(*m_form).advancedModeCheck},
               {"pointCheck", checkBox(*m_form, "Point")},
               {"linearScaleRadio", radioButton(*m_form, "Scale Linear")},
               {"linearTemperatureRadio", radioButton(*m_form, "Temperature Linear")},
               {"inverseTemperatureRadio", radioButton(*m_form, "Temperature Inverse")}};
        for (const auto &[buttonName, button] : buttons) {
            if (name == QLatin1String(buttonName))
                return button;
        }
        return nullptr;
    }
    QComboBox *comboNumber(int number) const
    {
        return number == 1 ? settingsOf(*m_form).donorSelector
            : number == 2  ? settingsOf(*m_form).acceptorSelector
                           : settingsOf(*m_form).materialSelector;
    }
    static QString changeHandlerOf(int number)
    {
        return number == 1 ? QStringLiteral("selectDonorElement")
            : number == 2  ? QStringLiteral("selectAcceptorElement")
                           : QStringLiteral("selectMaterial");
    }
    int runsOf(const QString &handler) const
    {
        int runs = 0;
        for (const QList<QVariant> &call : *m_spy)
            runs += call.at(0).toString() == handler;
        return runs;
    }

    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QSignalSpy> m_spy;
};

QTEST_MAIN(TestEventBinding)
#include "tst_event_binding.moc"
