#include "gui/main_window.h"
#include "gui/fake_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Check boxes and radio buttons set from code run their handler as a click would, once
// and only on a change; combo boxes set from code do not run theirs.
class TestEventBinding : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_spy = std::make_unique<QSignalSpy>(m_form.get(), &TForm1::handlerCalled);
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
        QTest::newRow("Advanced mode on") << "CheckBox3" << true << "CheckBox3Click" << 1;
        QTest::newRow("Advanced mode stays off") << "CheckBox3" << false << "CheckBox3Click" << 0;
        QTest::newRow("electron off") << "CheckBox1" << false << "CheckBox1Click" << 1;
        QTest::newRow("electron stays on") << "CheckBox1" << true << "CheckBox1Click" << 0;
        QTest::newRow("Point on") << "CheckBox4" << true << "CheckBox4Click" << 1;
        QTest::newRow("Temperature Linear on")
            << "RadioButton3" << true << "RadioButton3Click" << 1;
        QTest::newRow("Temperature Inverse not re-run when Linear checked")
            << "RadioButton3" << true << "RadioButton4Click" << 0;
        QTest::newRow("Temperature Inverse stays on")
            << "RadioButton4" << true << "RadioButton4Click" << 0;
        QTest::newRow("Scale Linear on") << "RadioButton1" << true << "RadioButton1Click" << 1;
        QTest::newRow("Scale Semilog not run when unchecked")
            << "RadioButton1" << true << "RadioButton2Click" << 0;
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
        m_form->CheckBox3->setChecked(true);
        QVERIFY(m_form->Panel2->isVisibleTo(m_form->TabSheet1));
        m_form->CheckBox3->setChecked(false);
        QVERIFY(!m_form->Panel2->isVisibleTo(m_form->TabSheet1));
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
        QCOMPARE(runsOf(QStringLiteral("ComboBox%1Change").arg(combo)), 0);
    }

    void comboTypingRunsChange()
    {
        FakeDialogs dialogs;
        QTest::keyClick(m_form->ComboBox1->lineEdit(), Qt::Key_X);
        QCOMPARE(runsOf(QStringLiteral("ComboBox1Change")), 1);
    }

    void comboPickRunsChange()
    {
        FakeDialogs dialogs;
        m_form->ComboBox2->addItem(QStringLiteral("B"));
        emit m_form->ComboBox2->textActivated(QStringLiteral("B"));
        QCOMPARE(runsOf(QStringLiteral("ComboBox2Change")), 1);
    }

private:
    QAbstractButton *buttonNamed(const QString &name) const
    {
        const std::pair<const char *, QAbstractButton *> buttons[]
            = {{"CheckBox1", m_form->CheckBox1},       {"CheckBox3", m_form->CheckBox3},
               {"CheckBox4", m_form->CheckBox4},       {"RadioButton1", m_form->RadioButton1},
               {"RadioButton3", m_form->RadioButton3}, {"RadioButton4", m_form->RadioButton4}};
        for (const auto &[buttonName, button] : buttons) {
            if (name == QLatin1String(buttonName))
                return button;
        }
        return nullptr;
    }
    QComboBox *comboNumber(int number) const
    {
        return number == 1 ? m_form->ComboBox1
            : number == 2  ? m_form->ComboBox2
                           : m_form->ComboBox3;
    }
    int runsOf(const QString &handler) const
    {
        int runs = 0;
        for (const QList<QVariant> &call : *m_spy)
            runs += call.at(0).toString() == handler;
        return runs;
    }

    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<QSignalSpy> m_spy;
};

QTEST_MAIN(TestEventBinding)
#include "tst_event_binding.moc"
