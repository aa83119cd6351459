// The view controls of the figures page: which series each combination of controls and
// page shows, the re-checks that keep one carrier and one of Line/Point, the scale and the
// temperature-axis buttons, and the page change.

#include "gui/charts/form_probe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Series of the Linear (x = T) and the Inverse (x = 1000/T) mode.
const QStringList linearSeries
    = {"Series5", "Series6", "Series12", "Series13", "Series2", "Series9", "Series3", "Series17"};
const QStringList inverseSeries
    = {"Series4", "Series1", "Series10", "Series11", "Series7", "Series15", "Series8", "Series18"};

// Sets the controls as a user would, keeping the invariants on the way: first everything
// on, then off what should be off.
void setView(TForm1 &form, bool electron, bool hole, bool line, bool point, bool linear)
{
    form.CheckBox1->setChecked(true);
    form.CheckBox2->setChecked(true);
    form.CheckBox5->setChecked(true);
    form.CheckBox4->setChecked(true);
    (linear ? form.RadioButton3 : form.RadioButton4)->setChecked(true);
    form.CheckBox1->setChecked(electron);
    form.CheckBox2->setChecked(hole);
    form.CheckBox5->setChecked(line);
    form.CheckBox4->setChecked(point);
}

Chart *chartOfPage(TForm1 &form, int page)
{
    return page == 1 ? form.Chart1 : page == 2 ? form.Chart2 : form.Chart3;
}

QStringList activeOfMode(const TForm1 &form, const QStringList &modeSeries)
{
    QStringList active;
    for (const auto &[name, series] : namedSeries(form)) {
        if (modeSeries.contains(name) && series->Active())
            active.append(name);
    }
    return active;
}

QCheckBox *boxByNumber(TForm1 &form, int number)
{
    switch (number) {
    case 1:
        return form.CheckBox1;
    case 2:
        return form.CheckBox2;
    case 4:
        return form.CheckBox4;
    default:
        return form.CheckBox5;
    }
}

} // namespace

class tst_ChartViews : public QObject
{
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TForm1>(); }
    void cleanup() { form.reset(); }

    void startUp();
    void viewRule_data();
    void viewRule();
    void chartsOutOfViewKeepActivityUntilShown();
    void invariantRechecks_data();
    void invariantRechecks();
    void scale_data();
    void scale();
    void temperatureAxis_data();
    void temperatureAxis();
    void pageChange_data();
    void pageChange();

private:
    std::unique_ptr<TForm1> form;
};

void tst_ChartViews::startUp()
{
    QCOMPARE(activeSeries(*form, form->Chart1), sorted({"Series4", "Series1"}));
    // Chart2 and Chart3 have only lost their Linear series: their page was never shown.
    QCOMPARE(activeSeries(*form, form->Chart2), sorted({"Series7", "Series15", "Series16"}));
    QCOMPARE(activeSeries(*form, form->Chart3), sorted({"Series8", "Series18", "Series19"}));
    for (Chart *chart : {form->Chart1, form->Chart2, form->Chart3})
        QCOMPARE(chart->BottomAxisTitle(), QStringLiteral("Temperature[1000/K]"));
    QVERIFY(form->Chart1->LeftAxisLogarithmic());
    QVERIFY(!form->Chart2->LeftAxisLogarithmic());
    QVERIFY(!form->Chart3->LeftAxisLogarithmic());
    QCOMPARE(form->StatusBar1->Panels(0)->text(), QString());
    QVERIFY(form->CheckBox1->isChecked());
    QVERIFY(form->CheckBox2->isChecked());
    QVERIFY(form->CheckBox5->isChecked());
    QVERIFY(!form->CheckBox4->isChecked());
    QVERIFY(form->RadioButton2->isChecked());
    QVERIFY(form->RadioButton4->isChecked());
    QVERIFY(!form->GroupBox7->isHidden());
    QCOMPARE(form->PointerIndex, 0);
    QCOMPARE(form->PointerQuantity, 0);
}

void tst_ChartViews::viewRule_data()
{
    QTest::addColumn<bool>("electron");
    QTest::addColumn<bool>("hole");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("point");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("inverse electron hole line, carrier page")
        << true << true << true << false << false << 1 << QStringList {"Series4", "Series1"};
    QTest::newRow("linear electron hole line, carrier page")
        << true << true << true << false << true << 1 << QStringList {"Series5", "Series6"};
    QTest::newRow("linear electron line point, carrier page")
        << true << false << true << true << true << 1
        << QStringList {"Series5", "Series12", "Series14"};
    QTest::newRow("inverse hole point, carrier page")
        << false << true << false << true << false << 1 << QStringList {"Series11", "Series14"};
    QTest::newRow("inverse electron hole line point, carrier page")
        << true << true << true << true << false << 1
        << QStringList {"Series4", "Series1", "Series10", "Series11", "Series14"};
    QTest::newRow("linear line, fermi page")
        << true << true << true << false << true << 2 << QStringList {"Series2"};
    QTest::newRow("inverse line point, fermi page")
        << true << true << true << true << false << 2
        << QStringList {"Series7", "Series15", "Series16"};
    QTest::newRow("linear point, bandgap page")
        << true << true << false << true << true << 3 << QStringList {"Series17", "Series19"};
    QTest::newRow("inverse point, bandgap page")
        << true << true << false << true << false << 3 << QStringList {"Series18", "Series19"};
    QTest::newRow("inverse electron line, bandgap page")
        << true << false << true << false << false << 3 << QStringList {"Series8"};
}

void tst_ChartViews::viewRule()
{
    QFETCH(bool, electron);
    QFETCH(bool, hole);
    QFETCH(bool, line);
    QFETCH(bool, point);
    QFETCH(bool, linear);
    QFETCH(int, page);
    QFETCH(QStringList, shown);

    form->PageControl2->setCurrentIndex(page - 1);
    setView(*form, electron, hole, line, point, linear);

    QCOMPARE(activeSeries(*form, chartOfPage(*form, page)), sorted(shown));
    // The other mode is off in every chart, in view or not.
    QCOMPARE(activeOfMode(*form, linear ? inverseSeries : linearSeries), QStringList());
    QCOMPARE(form->CheckBox1->isChecked(), electron);
    QCOMPARE(form->CheckBox2->isChecked(), hole);
    QCOMPARE(form->CheckBox5->isChecked(), line);
    QCOMPARE(form->CheckBox4->isChecked(), point);
    QCOMPARE(!form->GroupBox7->isHidden(), point);
}

void tst_ChartViews::chartsOutOfViewKeepActivityUntilShown()
{
    form->PageControl2->setCurrentWidget(form->TabSheet5);
    form->CheckBox4->setChecked(true);
    form->CheckBox5->setChecked(false);
    QCOMPARE(activeSeries(*form, form->Chart3), sorted({"Series18", "Series19"}));
    QCOMPARE(activeSeries(*form, form->Chart2), sorted({"Series7", "Series15", "Series16"}));
    // Chart1 still shows its lines although Line is off now.
    QCOMPARE(activeSeries(*form, form->Chart1), sorted({"Series4", "Series1"}));

    form->RadioButton3->setChecked(true);
    QCOMPARE(activeSeries(*form, form->Chart3), sorted({"Series17", "Series19"}));
    // Out of view: the Inverse series go, the Linear ones wait for the page to be shown.
    QCOMPARE(activeSeries(*form, form->Chart1), QStringList());
    QCOMPARE(activeSeries(*form, form->Chart2), sorted({"Series16"}));

    form->PageControl2->setCurrentWidget(form->TabSheet4);
    QCOMPARE(activeSeries(*form, form->Chart1), sorted({"Series12", "Series13", "Series14"}));
    form->PageControl2->setCurrentWidget(form->TabSheet6);
    QCOMPARE(activeSeries(*form, form->Chart2), sorted({"Series9", "Series16"}));
    QCOMPARE(activeSeries(*form, form->Chart3), sorted({"Series17", "Series19"}));
}

void tst_ChartViews::invariantRechecks_data()
{
    QTest::addColumn<bool>("electron");
    QTest::addColumn<bool>("hole");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("point");
    QTest::addColumn<int>("uncheckedBox");
    QTest::addColumn<bool>("boxStaysChecked");
    QTest::addColumn<QStringList>("shownAfter");

    QTest::newRow("uncheck electron while hole unchecked")
        << true << false << true << false << 1 << true << QStringList {"Series4"};
    QTest::newRow("uncheck hole while electron unchecked")
        << false << true << true << false << 2 << true << QStringList {"Series1"};
    QTest::newRow("uncheck line while point unchecked")
        << true << true << true << false << 5 << true << QStringList {"Series4", "Series1"};
    QTest::newRow("uncheck point while line unchecked")
        << true << false << false << true << 4 << true << QStringList {"Series10", "Series14"};
    QTest::newRow("uncheck electron while hole checked")
        << true << true << true << false << 1 << false << QStringList {"Series1"};
    QTest::newRow("uncheck point while line checked")
        << true << true << true << true << 4 << false << QStringList {"Series4", "Series1"};
}

void tst_ChartViews::invariantRechecks()
{
    QFETCH(bool, electron);
    QFETCH(bool, hole);
    QFETCH(bool, line);
    QFETCH(bool, point);
    QFETCH(int, uncheckedBox);
    QFETCH(bool, boxStaysChecked);
    QFETCH(QStringList, shownAfter);

    setView(*form, electron, hole, line, point, false);
    QCheckBox *box = boxByNumber(*form, uncheckedBox);
    QSignalSpy handlers(form.get(), &TForm1::handlerCalled);
    box->setChecked(false);

    QCOMPARE(box->isChecked(), boxStaysChecked);
    // A re-check is a second click: the box's handler runs once more.
    const QString handlerName = QStringLiteral("CheckBox%1Click").arg(uncheckedBox);
    int runs = 0;
    for (const QList<QVariant> &call : handlers)
        runs += call.at(0).toString() == handlerName ? 1 : 0;
    QCOMPARE(runs, boxStaysChecked ? 2 : 1);
    QCOMPARE(activeSeries(*form, form->Chart1), sorted(shownAfter));
    QVERIFY(form->CheckBox1->isChecked() || form->CheckBox2->isChecked());
    QVERIFY(form->CheckBox4->isChecked() || form->CheckBox5->isChecked());
    QCOMPARE(!form->GroupBox7->isHidden(), form->CheckBox4->isChecked());
}

void tst_ChartViews::scale_data()
{
    QTest::addColumn<bool>("semilog");

    QTest::newRow("Linear") << false;
    QTest::newRow("Semilog after Linear") << true;
}

void tst_ChartViews::scale()
{
    QFETCH(bool, semilog);

    if (semilog)
        form->RadioButton1->setChecked(true);
    // A pass of the view rule in Inverse mode would switch this Linear-mode series off.
    form->Series5->SetActive(true);
    const QStringList chart2Before = activeSeries(*form, form->Chart2);
    const QStringList chart3Before = activeSeries(*form, form->Chart3);

    (semilog ? form->RadioButton2 : form->RadioButton1)->setChecked(true);

    QCOMPARE(form->Chart1->LeftAxisLogarithmic(), semilog);
    QVERIFY(form->Series5->Active());
    QVERIFY(!form->Chart2->LeftAxisLogarithmic());
    QVERIFY(!form->Chart3->LeftAxisLogarithmic());
    QCOMPARE(activeSeries(*form, form->Chart2), chart2Before);
    QCOMPARE(activeSeries(*form, form->Chart3), chart3Before);
    for (Chart *chart : {form->Chart1, form->Chart2, form->Chart3})
        QCOMPARE(chart->BottomAxisTitle(), QStringLiteral("Temperature[1000/K]"));
}

void tst_ChartViews::temperatureAxis_data()
{
    QTest::addColumn<bool>("linear");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("Linear") << true << QStringLiteral("Temperature[K]")
                            << QStringList {"Series5", "Series6"};
    QTest::newRow("Inverse after Linear")
        << false << QStringLiteral("Temperature[1000/K]") << QStringList {"Series4", "Series1"};
}

void tst_ChartViews::temperatureAxis()
{
    QFETCH(bool, linear);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);

    if (!linear)
        form->RadioButton3->setChecked(true);
    for (ChartSeries *marker : {form->Series14, form->Series16, form->Series19})
        marker->AddXY(300, 1.5);
    form->StatusBar1->Panels(0)->setText(QStringLiteral("T: 300[K]        Ef: 0.918743634[eV]"));
    form->PointerIndex = 3;
    form->PointerQuantity = 2;

    (linear ? form->RadioButton3 : form->RadioButton4)->setChecked(true);

    for (Chart *chart : {form->Chart1, form->Chart2, form->Chart3})
        QCOMPARE(chart->BottomAxisTitle(), title);
    for (ChartSeries *marker : {form->Series14, form->Series16, form->Series19})
        QCOMPARE(marker->Count(), 0);
    QCOMPARE(form->StatusBar1->Panels(0)->text(), QString());
    QCOMPARE(form->PointerIndex, 3);
    QCOMPARE(form->PointerQuantity, 2);
    QCOMPARE(activeSeries(*form, form->Chart1), sorted(shown));
    QVERIFY(form->Chart1->LeftAxisLogarithmic());
}

void tst_ChartViews::pageChange_data()
{
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("carrierControlsEnabled");
    QTest::addColumn<QStringList>("chart1Shown");

    QTest::newRow("fermi page") << QList<int> {1} << false << QStringList {"Series1"};
    QTest::newRow("bandgap page") << QList<int> {2} << false << QStringList {"Series1"};
    QTest::newRow("fermi then bandgap page")
        << QList<int> {1, 2} << false << QStringList {"Series1"};
    QTest::newRow("fermi page and back to carrier page")
        << QList<int> {1, 0} << true << QStringList {"Series1", "Series11", "Series14"};
}

void tst_ChartViews::pageChange()
{
    QFETCH(QList<int>, pages);
    QFETCH(bool, carrierControlsEnabled);
    QFETCH(QStringList, chart1Shown);

    form->CheckBox1->setChecked(false);
    form->RadioButton1->setChecked(true);
    form->PageControl2->setCurrentIndex(pages.first());
    // Changed away from the carrier page: Chart1 follows only once it is shown again.
    form->CheckBox4->setChecked(true);
    for (int page : pages.mid(1))
        form->PageControl2->setCurrentIndex(page);

    for (QWidget *control :
         std::initializer_list<QWidget *> {form->CheckBox1, form->CheckBox2, form->GroupBox9,
                                           form->RadioButton1, form->RadioButton2})
        QCOMPARE(control->isEnabled(), carrierControlsEnabled);
    QCOMPARE(form->Label40->isHidden(), !carrierControlsEnabled);
    QCOMPARE(form->Label41->isHidden(), !carrierControlsEnabled);
    for (QWidget *control :
         std::initializer_list<QWidget *> {form->GroupBox10, form->RadioButton3, form->RadioButton4,
                                           form->CheckBox4, form->CheckBox5, form->GroupBox7})
        QVERIFY(control->isEnabled());
    // Disabled controls keep their states and count again on the carrier page.
    QVERIFY(!form->CheckBox1->isChecked());
    QVERIFY(form->RadioButton1->isChecked());
    QVERIFY(!form->Chart1->LeftAxisLogarithmic());
    QCOMPARE(activeSeries(*form, form->Chart1), sorted(chart1Shown));
}

QTEST_MAIN(tst_ChartViews)
#include "tst_chart_views.moc"
