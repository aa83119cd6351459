#include "gui/main_window.h"

#include "gui/toolkit/widget_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace quorvane;

namespace {

// Each chart fills its page (designed at 521 x 385 and 521 x 377 inside the 529 x 401 pages).
QWidget *addChartPage(QTabWidget *pages, const QString &caption, Chart *&chart)
{
    auto *page = new QWidget;
    chart = new Chart(page);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(chart);
    chart->setAccessibleName(caption);
    pages->addTab(page, caption);
    return page;
}

QCheckBox *makeCheck(const QString &caption, QWidget *parent, int x, int y)
{
    auto *check = new QCheckBox(caption, parent);
    check->setGeometry(x, y, 70, 17);
    return check;
}

QLabel *makeMark(const QString &text, const QColor &colour, const QString &name, QWidget *parent,
                 int x, int y)
{
    auto *mark = new QLabel(text, parent);
    mark->setTextFormat(Qt::PlainText);
    QFont font = mark->font();
    font.setBold(true);
    mark->setFont(font);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, colour);
    mark->setPalette(palette);
    mark->setAccessibleName(name);
    mark->setGeometry(x, y, 18, 17);
    return mark;
}

QGroupBox *makeRadioPair(const QString &title, const QString &first, const QString &second,
                         QRadioButton *&firstButton, QRadioButton *&secondButton, QWidget *parent,
                         int y)
{
    auto *box = new QGroupBox(title, parent);
    box->setGeometry(4, y, 97, 65);
    firstButton = new QRadioButton(first, box);
    firstButton->setGeometry(8, 18, 85, 17);
    firstButton->setAccessibleName(title + QLatin1Char(' ') + first);
    secondButton = new QRadioButton(second, box);
    secondButton->setGeometry(8, 40, 85, 17);
    secondButton->setAccessibleName(title + QLatin1Char(' ') + second);
    return box;
}

QPushButton *makeStepButton(const QString &caption, const QString &hint, QWidget *parent, int x)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(x, 18, 25, 25);
    button->setAutoDefault(false);
    setControlHint(button, hint);
    button->setAccessibleName(hint);
    return button;
}

} // namespace

void TForm1::buildFiguresPage()
{
    PageControl2 = new QTabWidget(TabSheet2);
    PageControl2->setGeometry(0, 0, 529, 401);
    PageControl2->setAccessibleName(QStringLiteral("Figures"));
    TabSheet4 = addChartPage(PageControl2, QStringLiteral("Free carrier concentration"), Chart1);
    TabSheet6 = addChartPage(PageControl2, QStringLiteral("Fermi energy level"), Chart2);
    TabSheet5 = addChartPage(PageControl2, QStringLiteral("Energy bandgap"), Chart3);
    buildCharts();

    Panel3 = new QFrame(TabSheet2);
    Panel3->setGeometry(532, 24, 105, 209);
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setAccessibleName(QStringLiteral("Carriers and scales"));
    CheckBox1 = makeCheck(QStringLiteral("electron"), Panel3, 12, 16);
    CheckBox2 = makeCheck(QStringLiteral("hole"), Panel3, 12, 40);
    Label40 = makeMark(QStringLiteral("―"), Qt::blue, QStringLiteral("electron line colour"),
                       Panel3, 84, 16);
    Label41 = makeMark(QStringLiteral("―"), Qt::red, QStringLiteral("hole line colour"), Panel3, 84,
                       40);
    GroupBox9 = makeRadioPair(QStringLiteral("Scale"), QStringLiteral("Linear"),
                              QStringLiteral("Semilog"), RadioButton1, RadioButton2, Panel3, 64);
    GroupBox10 = makeRadioPair(QStringLiteral("Temperature"), QStringLiteral("Linear"),
                               QStringLiteral("Inverse"), RadioButton3, RadioButton4, Panel3, 136);

    CheckBox5 = makeCheck(QStringLiteral("Line"), TabSheet2, 544, 240);
    setControlHint(CheckBox5, QStringLiteral("Show line or not"));
    CheckBox4 = makeCheck(QStringLiteral("Point"), TabSheet2, 544, 264);
    setControlHint(CheckBox4, QStringLiteral("Show point or not"));
    Label82 = makeMark(QStringLiteral("●"), QColor(0, 255, 0), QStringLiteral("point colour"),
                       TabSheet2, 608, 264);

    GroupBox7 = new QGroupBox(QStringLiteral("Pointer"), TabSheet2);
    GroupBox7->setGeometry(532, 288, 105, 49);
    setControlHint(GroupBox7, QStringLiteral("Please left-click the point of a figure."));
    Button8
        = makeStepButton(QStringLiteral("<<"), QStringLiteral("Temperature minima"), GroupBox7, 4);
    Button7 = makeStepButton(QStringLiteral("<"), QStringLiteral("Temperature decrease one step"),
                             GroupBox7, 28);
    Button6 = makeStepButton(QStringLiteral(">"), QStringLiteral("Temperature increase one step"),
                             GroupBox7, 52);
    Button5
        = makeStepButton(QStringLiteral(">>"), QStringLiteral("Temperature max"), GroupBox7, 76);
}

void TForm1::buildCharts()
{
    using Kind = ChartSeries::Kind;
    const QColor blue(Qt::blue);
    const QColor red(Qt::red);
    const QColor black(Qt::black);
    const QColor lime(0, 255, 0);

    // Positions in each list are fixed: the view rule and the pointer address them.
    Series4 = &Chart1->AddSeries(Kind::Line, blue);
    Series1 = &Chart1->AddSeries(Kind::Line, red);
    Series5 = &Chart1->AddSeries(Kind::Line, blue);
    Series6 = &Chart1->AddSeries(Kind::Line, red);
    Series10 = &Chart1->AddSeries(Kind::Point, blue);
    Series11 = &Chart1->AddSeries(Kind::Point, red);
    Series12 = &Chart1->AddSeries(Kind::Point, blue);
    Series13 = &Chart1->AddSeries(Kind::Point, red);
    Series14 = &Chart1->AddSeries(Kind::Point, lime);
    Series2 = &Chart2->AddSeries(Kind::Line, black);
    Series7 = &Chart2->AddSeries(Kind::Line, black);
    Series9 = &Chart2->AddSeries(Kind::Point, black);
    Series15 = &Chart2->AddSeries(Kind::Point, black);
    Series16 = &Chart2->AddSeries(Kind::Point, lime);
    Series3 = &Chart3->AddSeries(Kind::Line, black);
    Series8 = &Chart3->AddSeries(Kind::Line, black);
    Series17 = &Chart3->AddSeries(Kind::Point, black);
    Series18 = &Chart3->AddSeries(Kind::Point, black);
    Series19 = &Chart3->AddSeries(Kind::Point, lime);

    // A line and its point twin show the same results: one store for both.
    Series10->ShareDataWith(*Series4);
    Series11->ShareDataWith(*Series1);
    Series12->ShareDataWith(*Series5);
    Series13->ShareDataWith(*Series6);
    Series9->ShareDataWith(*Series2);
    Series15->ShareDataWith(*Series7);
    Series17->ShareDataWith(*Series3);
    Series18->ShareDataWith(*Series8);

    const QString temperature = QStringLiteral("Temperature[K]");
    Chart1->SetLeftAxisExponentLabels(true);
    Chart1->SetLeftAxisTitle(QStringLiteral("Concentration[cm^-3]"));
    Chart1->SetFootText(QStringLiteral("Fig.    Temparature dependence of Carrier Concentration"));
    Chart1->SetBackgroundColour(QApplication::palette().color(QPalette::HighlightedText));
    Chart2->SetLeftAxisTitle(QStringLiteral("Fermi Level[eV]"));
    Chart2->SetFootText(QStringLiteral("Fig.    Temperature dependence of Fermi level"));
    Chart2->SetBackgroundColour(Qt::white);
    Chart3->SetLeftAxisTitle(QStringLiteral("Energy bandgap[eV]"));
    Chart3->SetFootText(QStringLiteral("Fig.    Temperature dependence of Energy bandgap"));
    Chart3->SetBackgroundColour(Qt::white);
    for (Chart *chart : {Chart1, Chart2, Chart3})
        chart->SetBottomAxisTitle(temperature);
}
