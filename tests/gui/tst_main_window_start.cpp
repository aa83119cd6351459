#include "gui/main_window.h"
#include "gui/fake_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

// The state the window opens in.
class TestMainWindowStart : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
    }
    void cleanup() { m_form.reset(); }

    void flags_data()
    {
        QTest::addColumn<std::function<bool(TForm1 &)>>("probe");
        QTest::addColumn<bool>("expected");
        using F = TForm1 &;
        auto row = [](const char *name, std::function<bool(TForm1 &)> probe, bool expected) {
            QTest::newRow(name) << probe << expected;
        };
        row(
            "Settings page shown",
            [](F f) { return f.PageControl1->currentWidget() == f.TabSheet1; }, true);
        row(
            "carrier chart page shown",
            [](F f) { return f.PageControl2->currentWidget() == f.TabSheet4; }, true);
        row(
            "Advanced mode unchecked", [](F f) { return f.CheckBox3->isChecked(); }, false);
        row(
            "material constants hidden", [](F f) { return f.Panel2->isVisible(); }, false);
        row(
            "electron checked", [](F f) { return f.CheckBox1->isChecked(); }, true);
        row(
            "hole checked", [](F f) { return f.CheckBox2->isChecked(); }, true);
        row(
            "Line checked", [](F f) { return f.CheckBox5->isChecked(); }, true);
        row(
            "Point unchecked", [](F f) { return f.CheckBox4->isChecked(); }, false);
        row(
            "Scale Semilog", [](F f) { return f.RadioButton2->isChecked(); }, true);
        row(
            "Temperature Inverse", [](F f) { return f.RadioButton4->isChecked(); }, true);
        row(
            "Pointer box shown", [](F f) { return f.GroupBox7->isVisibleTo(f.TabSheet2); }, true);
        row(
            "Save As disabled", [](F f) { return f.SaveS1->isEnabled(); }, false);
        row(
            "Pouse disabled", [](F f) { return f.Pouse1->isEnabled(); }, false);
        row(
            "Stop disabled", [](F f) { return f.Stop1->isEnabled(); }, false);
        row(
            "Restart disabled", [](F f) { return f.Restart1->isEnabled(); }, false);
        row(
            "Open enabled", [](F f) { return f.OpenO1->isEnabled(); }, true);
        row(
            "All Clear enabled", [](F f) { return f.AllClear1->isEnabled(); }, true);
        row(
            "Run enabled", [](F f) { return f.RunR2->isEnabled(); }, true);
        row(
            "defult enabled", [](F f) { return f.defult1->isEnabled(); }, true);
        row(
            "Help item hidden", [](F f) { return f.Help1->isVisible(); }, false);
        row(
            "Version shown", [](F f) { return f.VersionA1->isVisible(); }, true);
        row(
            "Majority edit read-only", [](F f) { return f.Edit11->isReadOnly(); }, true);
        row(
            "Minority edit read-only", [](F f) { return f.Edit12->isReadOnly(); }, true);
        row(
            "Type edit read-only", [](F f) { return f.Edit13->isReadOnly(); }, true);
        row(
            "chart left axis logarithmic", [](F f) { return f.Chart1->LeftAxisLogarithmic(); },
            true);
        row(
            "Series4 active", [](F f) { return f.Series4->Active(); }, true);
        row(
            "Series1 active", [](F f) { return f.Series1->Active(); }, true);
        row(
            "Series5 inactive", [](F f) { return f.Series5->Active(); }, false);
        row(
            "Series14 inactive", [](F f) { return f.Series14->Active(); }, false);
    }
    void flags()
    {
        QFETCH(std::function<bool(TForm1 &)>, probe);
        QFETCH(bool, expected);
        QCOMPARE(probe(*m_form), expected);
    }

    void texts_data()
    {
        QTest::addColumn<std::function<QString(TForm1 &)>>("probe");
        QTest::addColumn<QString>("expected");
        using F = TForm1 &;
        auto row
            = [](const char *name, std::function<QString(TForm1 &)> probe, const char *expected) {
                  QTest::newRow(name) << probe << QString::fromUtf8(expected);
              };
        row(
            "caption", [](F f) { return f.windowTitle(); }, "Quorvane (version100)");
        row(
            "material selector", [](F f) { return f.ComboBox3->currentText(); }, "Materials");
        row(
            "donor selector", [](F f) { return f.ComboBox1->currentText(); }, "Donor");
        row(
            "acceptor selector", [](F f) { return f.ComboBox2->currentText(); }, "Acceptor");
        row(
            "start temperature", [](F f) { return f.Edit5->text(); }, "10");
        row(
            "end temperature", [](F f) { return f.Edit6->text(); }, "1000");
        row(
            "step temperature", [](F f) { return f.Edit7->text(); }, "10");
        for (const auto &[name, index] :
             {std::pair {"edit 1", 1}, {"edit 2", 2}, {"edit 3", 3}, {"edit 4", 4}}) {
            QTest::newRow(name) << std::function<QString(TForm1 &)>([index](F f) {
                QLineEdit *edits[] = {f.Edit1, f.Edit2, f.Edit3, f.Edit4};
                return edits[index - 1]->text();
            }) << QString();
        }
        row(
            "material edit Eg(0)", [](F f) { return f.Edit8->text(); }, "");
        row(
            "material edit Mc", [](F f) { return f.Edit14->text(); }, "");
        row(
            "data header 0", [](F f) { return f.StringGrid1->Cells(0, 0); }, "Temperature[K]");
        row(
            "data header 1", [](F f) { return f.StringGrid1->Cells(1, 0); },
            "Density of free electrons[cm^-3]");
        row(
            "data header 2", [](F f) { return f.StringGrid1->Cells(2, 0); },
            "Density of free holes[cm^-3]");
        row(
            "data header 3", [](F f) { return f.StringGrid1->Cells(3, 0); },
            "Fermi energy level[eV]");
        row(
            "data header 4", [](F f) { return f.StringGrid1->Cells(4, 0); }, "Energy bandgap[eV]");
        row(
            "donor header 0", [](F f) { return f.StringGrid2->Cells(0, 0); }, "Donor");
        row(
            "donor header 1", [](F f) { return f.StringGrid2->Cells(1, 0); }, "⊿Ed[meV]");
        row(
            "donor header 2", [](F f) { return f.StringGrid2->Cells(2, 0); }, "Nd[cm^-3]");
        row(
            "acceptor header 0", [](F f) { return f.StringGrid3->Cells(0, 0); }, "Acceptor");
        row(
            "acceptor header 1", [](F f) { return f.StringGrid3->Cells(1, 0); }, "⊿Ea[meV]");
        row(
            "acceptor header 2", [](F f) { return f.StringGrid3->Cells(2, 0); }, "Na[cm^-3]");
        row(
            "first data cell empty", [](F f) { return f.StringGrid1->Cells(0, 1); }, "");
        row(
            "bottom axis title", [](F f) { return f.Chart2->BottomAxisTitle(); },
            "Temperature[1000/K]");
        row(
            "carrier foot text", [](F f) { return f.Chart1->FootText(); },
            "Fig.    Temparature dependence of Carrier Concentration");
    }
    void texts()
    {
        QFETCH(std::function<QString(TForm1 &)>, probe);
        QFETCH(QString, expected);
        QCOMPARE(probe(*m_form), expected);
    }

    void tableSizes_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("data table 20 x 5") << 1 << 20 << 5;
        QTest::newRow("donor table 5 x 3") << 2 << 5 << 3;
        QTest::newRow("acceptor table 5 x 3") << 3 << 5 << 3;
    }
    void tableSizes()
    {
        QFETCH(int, table);
        QFETCH(int, rows);
        QFETCH(int, columns);
        quorvane::StringGrid *grids[]
            = {m_form->StringGrid1, m_form->StringGrid2, m_form->StringGrid3};
        quorvane::StringGrid *grid = grids[table - 1];
        QCOMPARE(grid->RowCount(), rows);
        QCOMPARE(grid->ColCount(), columns);
        for (int row = 1; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                QVERIFY(grid->Cells(column, row).isEmpty());
    }

    void countersStartAtZero()
    {
        QCOMPARE(m_form->DonorCount, 0);
        QCOMPARE(m_form->AcceptorCount, 0);
        QCOMPARE(m_form->NextDataRow, 0);
        QCOMPARE(m_form->PointerIndex, 0);
        QCOMPARE(m_form->PointerQuantity, 0);
        QVERIFY(m_form->LastFileName.isEmpty());
        QCOMPARE(m_form->Memo1.Count(), 0);
    }

    void helpMenuShowsOnlyVersionBelowSeparator()
    {
        QStringList shown;
        for (QAction *action : m_form->HelpH1->menu()->actions()) {
            if (action->isVisible())
                shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        QCOMPARE(shown, (QStringList {QStringLiteral("-"), QStringLiteral("Version(&A)")}));
    }

    void runHasF5() { QCOMPARE(m_form->RunR2->shortcut(), QKeySequence(Qt::Key_F5)); }

    void exitClosesWithoutQuestion()
    {
        FakeDialogs dialogs;
        QSignalSpy exit(m_form->ExitX1, &QAction::triggered);
        m_form->ExitX1->trigger();
        QCOMPARE(exit.count(), 1);
        QVERIFY(!m_form->isVisible());
        QVERIFY(dialogs.messages.isEmpty());
    }

private:
    std::unique_ptr<TForm1> m_form;
};

QTEST_MAIN(TestMainWindowStart)
#include "tst_main_window_start.moc"
