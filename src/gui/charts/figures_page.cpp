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

void MainWindow::buildFiguresPage()
{
    auto *page = new QHBoxLayout(figuresPage);
    page->setContentsMargins(0, 0, 4, 4);
    page->setSpacing(3);

    chartPages = new QTabWidget(figuresPage);
    chartPages->setAccessibleName(QStringLiteral("Figures"));
    chartPages->setUsesScrollButtons(false);
    carrierChartPage
        = addChartPage(chartPages, QStringLiteral("Free carrier concentration"), carrierChart);
    fermiChartPage = addChartPage(chartPages, QStringLiteral("Fermi energy level"), fermiChart);
    bandgapChartPage = addChartPage(chartPages, QStringLiteral("Energy bandgap"), bandgapChart);
    buildCharts();
    page->addWidget(chartPages, 1);

    // The view controls and the pointer, in one column right of the charts.
    auto *controls = new QVBoxLayout;
    controls->setSpacing(4);
    // They start level with the charts, below the chart tabs.
    controls->addSpacing(chartPages->tabBar()->sizeHint().height());
    page->addLayout(controls);

    carrierScalePanel = new QFrame(figuresPage);
    carrierScalePanel->setFrameShape(QFrame::StyledPanel);
    carrierScalePanel->setAccessibleName(QStringLiteral("Carriers and scales"));
    auto *carriers = new QVBoxLayout(carrierScalePanel);
    carriers->setContentsMargins(4, 6, 4, 4);
    carriers->setSpacing(4);
    electronCheck = new QCheckBox(QStringLiteral("electron"), carrierScalePanel);
    holeCheck = new QCheckBox(QStringLiteral("hole"), carrierScalePanel);
    electronColourMark = makeMark(QStringLiteral("―"), Qt::blue,
                                  QStringLiteral("electron line colour"), carrierScalePanel);
    holeColourMark = makeMark(QStringLiteral("―"), Qt::red, QStringLiteral("hole line colour"),
                              carrierScalePanel);
    carriers->addLayout(markedCheck(electronCheck, electronColourMark));
    carriers->addLayout(markedCheck(holeCheck, holeColourMark));
    scaleGroup = makeRadioPair(QStringLiteral("Scale"), QStringLiteral("Linear"),
                               QStringLiteral("Semilog"), linearScaleRadio, semilogScaleRadio,
                               carrierScalePanel);
    temperatureAxisGroup = makeRadioPair(QStringLiteral("Temperature"), QStringLiteral("Linear"),
                                         QStringLiteral("Inverse"), linearTemperatureRadio,
                                         inverseTemperatureRadio, carrierScalePanel);
    carriers->addWidget(scaleGroup);
    carriers->addWidget(temperatureAxisGroup);
    controls->addWidget(carrierScalePanel);

    lineCheck = new QCheckBox(QStringLiteral("Line"), figuresPage);
    setControlHint(lineCheck, QStringLiteral("Show line or not"));
    pointCheck = new QCheckBox(QStringLiteral("Point"), figuresPage);
    setControlHint(pointCheck, QStringLiteral("Show point or not"));
    pointColourMark = makeMark(QStringLiteral("●"), QColor(0, 255, 0),
                               QStringLiteral("point colour"), figuresPage);
    auto *display = new QVBoxLayout;
    display->setContentsMargins(12, 0, 4, 0);
    display->setSpacing(4);
    display->addWidget(lineCheck);
    display->addLayout(markedCheck(pointCheck, pointColourMark));
    controls->addLayout(display);

    pointerGroup = new QGroupBox(QStringLiteral("Pointer"), figuresPage);
    setControlHint(pointerGroup, QStringLiteral("Please left-click the point of a figure."));
    pointerFirstButton
        = makeStepButton(QStringLiteral("<<"), QStringLiteral("Temperature minima"), pointerGroup);
    pointerPreviousButton = makeStepButton(
        QStringLiteral("<"), QStringLiteral("Temperature decrease one step"), pointerGroup);
    pointerNextButton = makeStepButton(
        QStringLiteral(">"), QStringLiteral("Temperature increase one step"), pointerGroup);
    pointerLastButton
        = makeStepButton(QStringLiteral(">>"), QStringLiteral("Temperature max"), pointerGroup);
    // Four square buttons of one size: the designed 25 pixels, or what the widest caption needs.
    int side = 25;
    for (QPushButton *button :
         {pointerFirstButton, pointerPreviousButton, pointerNextButton, pointerLastButton}) {
        setDesignedSize(button, QSize(25, 25));
        side = std::max({side, button->width(), button->height()});
    }
    auto *steps = new QHBoxLayout(pointerGroup);
    steps->setContentsMargins(4, 2, 4, 4);
    steps->setSpacing(0);
    for (QPushButton *button :
         {pointerFirstButton, pointerPreviousButton, pointerNextButton, pointerLastButton}) {
        button->setFixedSize(side, side);
        steps->addWidget(button);
    }
    controls->addWidget(pointerGroup);
    controls->addStretch();
}

void MainWindow::buildCharts()
{
    using Kind = ChartSeries::Kind;
    const QColor blue(Qt::blue);
    const QColor red(Qt::red);
    const QColor black(Qt::black);
    const QColor lime(0, 255, 0);

    // Positions in each list are fixed: the view rule and the pointer address them.
    inverseElectronLine = &carrierChart->AddSeries(Kind::Line, blue);
    inverseHoleLine = &carrierChart->AddSeries(Kind::Line, red);
    linearElectronLine = &carrierChart->AddSeries(Kind::Line, blue);
    linearHoleLine = &carrierChart->AddSeries(Kind::Line, red);
    inverseElectronPoints = &carrierChart->AddSeries(Kind::Point, blue);
    inverseHolePoints = &carrierChart->AddSeries(Kind::Point, red);
    linearElectronPoints = &carrierChart->AddSeries(Kind::Point, blue);
    linearHolePoints = &carrierChart->AddSeries(Kind::Point, red);
    carrierMarker = &carrierChart->AddSeries(Kind::Point, lime);
    linearFermiLine = &fermiChart->AddSeries(Kind::Line, black);
    inverseFermiLine = &fermiChart->AddSeries(Kind::Line, black);
    linearFermiPoints = &fermiChart->AddSeries(Kind::Point, black);
    inverseFermiPoints = &fermiChart->AddSeries(Kind::Point, black);
    fermiMarker = &fermiChart->AddSeries(Kind::Point, lime);
    linearBandgapLine = &bandgapChart->AddSeries(Kind::Line, black);
    inverseBandgapLine = &bandgapChart->AddSeries(Kind::Line, black);
    linearBandgapPoints = &bandgapChart->AddSeries(Kind::Point, black);
    inverseBandgapPoints = &bandgapChart->AddSeries(Kind::Point, black);
    bandgapMarker = &bandgapChart->AddSeries(Kind::Point, lime);

    // A line and its point twin show the same results: one store for both.
    inverseElectronPoints->ShareDataWith(*inverseElectronLine);
    inverseHolePoints->ShareDataWith(*inverseHoleLine);
    linearElectronPoints->ShareDataWith(*linearElectronLine);
    linearHolePoints->ShareDataWith(*linearHoleLine);
    linearFermiPoints->ShareDataWith(*linearFermiLine);
    inverseFermiPoints->ShareDataWith(*inverseFermiLine);
    linearBandgapPoints->ShareDataWith(*linearBandgapLine);
    inverseBandgapPoints->ShareDataWith(*inverseBandgapLine);

    const QString temperature = QStringLiteral("Temperature[K]");
    carrierChart->SetLeftAxisExponentLabels(true);
    carrierChart->SetLeftAxisTitle(QStringLiteral("Concentration[cm^-3]"));
    carrierChart->SetFootText(
        QStringLiteral("Fig.    Temparature dependence of Carrier Concentration"));
    carrierChart->SetBackgroundColour(QApplication::palette().color(QPalette::HighlightedText));
    fermiChart->SetLeftAxisTitle(QStringLiteral("Fermi Level[eV]"));
    fermiChart->SetFootText(QStringLiteral("Fig.    Temperature dependence of Fermi level"));
    fermiChart->SetBackgroundColour(Qt::white);
    bandgapChart->SetLeftAxisTitle(QStringLiteral("Energy bandgap[eV]"));
    bandgapChart->SetFootText(QStringLiteral("Fig.    Temperature dependence of Energy bandgap"));
    bandgapChart->SetBackgroundColour(Qt::white);
    for (Chart *chart : {carrierChart, fermiChart, bandgapChart})
        chart->SetBottomAxisTitle(temperature);
}
