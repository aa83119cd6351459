#include "gui/main_window.h"

#include "gui/toolkit/widget_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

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

QLabel *makeMark(const QString &text, const QColor &colour, const QString &name, QWidget *parent)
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
    return mark;
}

// A check box with the colour mark of what it shows at its right.
QHBoxLayout *markedCheck(QCheckBox *check, QLabel *mark)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(check);
    row->addStretch();
    row->addWidget(mark);
    return row;
}

QGroupBox *makeRadioPair(const QString &title, const QString &first, const QString &second,
                         QRadioButton *&firstButton, QRadioButton *&secondButton, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 2, 4, 4);
    column->setSpacing(4);
    firstButton = new QRadioButton(first, box);
    firstButton->setAccessibleName(title + QLatin1Char(' ') + first);
    secondButton = new QRadioButton(second, box);
    secondButton->setAccessibleName(title + QLatin1Char(' ') + second);
    column->addWidget(firstButton);
    column->addWidget(secondButton);
    return box;
}

QPushButton *makeStepButton(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    setControlHint(button, hint);
    button->setAccessibleName(hint);
    return button;
}

} // namespace

void TForm1::buildFiguresPage()
{
    auto *page = new QHBoxLayout(TabSheet2);
    page->setContentsMargins(0, 0, 4, 4);
    page->setSpacing(3);

    PageControl2 = new QTabWidget(TabSheet2);
    PageControl2->setAccessibleName(QStringLiteral("Figures"));
    PageControl2->setUsesScrollButtons(false);
    TabSheet4 = addChartPage(PageControl2, QStringLiteral("Free carrier concentration"), Chart1);
    TabSheet6 = addChartPage(PageControl2, QStringLiteral("Fermi energy level"), Chart2);
    TabSheet5 = addChartPage(PageControl2, QStringLiteral("Energy bandgap"), Chart3);
    buildCharts();
    page->addWidget(PageControl2, 1);

    // The view controls and the pointer, in one column right of the charts.
    auto *controls = new QVBoxLayout;
    controls->setSpacing(4);
    // They start level with the charts, below the chart tabs.
    controls->addSpacing(PageControl2->tabBar()->sizeHint().height());
    page->addLayout(controls);

    Panel3 = new QFrame(TabSheet2);
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setAccessibleName(QStringLiteral("Carriers and scales"));
    auto *carriers = new QVBoxLayout(Panel3);
    carriers->setContentsMargins(4, 6, 4, 4);
    carriers->setSpacing(4);
    CheckBox1 = new QCheckBox(QStringLiteral("electron"), Panel3);
    CheckBox2 = new QCheckBox(QStringLiteral("hole"), Panel3);
    Label40
        = makeMark(QStringLiteral("―"), Qt::blue, QStringLiteral("electron line colour"), Panel3);
    Label41 = makeMark(QStringLiteral("―"), Qt::red, QStringLiteral("hole line colour"), Panel3);
    carriers->addLayout(markedCheck(CheckBox1, Label40));
    carriers->addLayout(markedCheck(CheckBox2, Label41));
    GroupBox9 = makeRadioPair(QStringLiteral("Scale"), QStringLiteral("Linear"),
                              QStringLiteral("Semilog"), RadioButton1, RadioButton2, Panel3);
    GroupBox10 = makeRadioPair(QStringLiteral("Temperature"), QStringLiteral("Linear"),
                               QStringLiteral("Inverse"), RadioButton3, RadioButton4, Panel3);
    carriers->addWidget(GroupBox9);
    carriers->addWidget(GroupBox10);
    controls->addWidget(Panel3);

    CheckBox5 = new QCheckBox(QStringLiteral("Line"), TabSheet2);
    setControlHint(CheckBox5, QStringLiteral("Show line or not"));
    CheckBox4 = new QCheckBox(QStringLiteral("Point"), TabSheet2);
    setControlHint(CheckBox4, QStringLiteral("Show point or not"));
    Label82 = makeMark(QStringLiteral("●"), QColor(0, 255, 0), QStringLiteral("point colour"),
                       TabSheet2);
    auto *display = new QVBoxLayout;
    display->setContentsMargins(12, 0, 4, 0);
    display->setSpacing(4);
    display->addWidget(CheckBox5);
    display->addLayout(markedCheck(CheckBox4, Label82));
    controls->addLayout(display);

    GroupBox7 = new QGroupBox(QStringLiteral("Pointer"), TabSheet2);
    setControlHint(GroupBox7, QStringLiteral("Please left-click the point of a figure."));
    Button8 = makeStepButton(QStringLiteral("<<"), QStringLiteral("Temperature minima"), GroupBox7);
    Button7 = makeStepButton(QStringLiteral("<"), QStringLiteral("Temperature decrease one step"),
                             GroupBox7);
    Button6 = makeStepButton(QStringLiteral(">"), QStringLiteral("Temperature increase one step"),
                             GroupBox7);
    Button5 = makeStepButton(QStringLiteral(">>"), QStringLiteral("Temperature max"), GroupBox7);
    // Four square buttons of one size: the designed 25 pixels, or what the widest caption needs.
    int side = 25;
    for (QPushButton *button : {Button8, Button7, Button6, Button5}) {
        setDesignedSize(button, QSize(25, 25));
        side = std::max({side, button->width(), button->height()});
    }
    auto *steps = new QHBoxLayout(GroupBox7);
    steps->setContentsMargins(4, 2, 4, 4);
    steps->setSpacing(0);
    for (QPushButton *button : {Button8, Button7, Button6, Button5}) {
        button->setFixedSize(side, side);
        steps->addWidget(button);
    }
    controls->addWidget(GroupBox7);
    controls->addStretch();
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
