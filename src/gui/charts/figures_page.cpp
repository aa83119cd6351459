/*
 * Builds the figures page from child widgets at fixed pixel positions: a tab widget with three
 * charts on the left, and on the right the carrier and scale panel, Line and Point, and the
 * pointer's step buttons. buildFiguresPage needs figuresPage to exist; it creates the chart pages
 * first, has buildCharts give them their series and titles, and then adds the controls. The
 * widgets and series are left in MainWindow members for other code to reach. Nothing is connected,
 * ticked or filled with results here.
 */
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
    // The page starts without a parent; addTab hands it to the tab widget, which then owns it and,
    // through it, the chart. `chart` is a reference to the caller's pointer, which is how
    // buildCharts later finds the chart.
    auto *page = new QWidget;
    chart = new Chart(page);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(chart);
    chart->setAccessibleName(caption);
    pages->addTab(page, caption);
    return page;
}

// Coordinates count from the parent's corner: electron at x 12 in the panel at 532 stands at 544
// on the page, the same left edge as Line.
QCheckBox *makeCheck(const QString &caption, QWidget *parent, int x, int y)
{
    auto *check = new QCheckBox(caption, parent);
    check->setGeometry(x, y, 70, 17);
    return check;
}

// At x 84 the mark clears the 70 wide check box that runs from 12 to 82, and it ends at 102,
// inside the 105 wide panel.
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

// The buttons are children of their own box, which keeps the two pairs from excluding each other;
// neither is checked. With a height of 65, the boxes at y 64 and 136 reach to 129 and 201 in a
// panel 209 high.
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

// The buttons are 25 wide but placed 24 apart, so neighbours share one pixel: 4 to 29, 28 to 53,
// 52 to 77, 76 to 101. The hint is also the accessible name, because "<<" tells a screen reader
// little.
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

void MainWindow::buildFiguresPage()
{
    chartPages = new QTabWidget(figuresPage);
    chartPages->setGeometry(0, 0, 529, 401);
    chartPages->setAccessibleName(QStringLiteral("Figures"));
    // The order of these calls is the order of the tabs, and all three must come before
    // buildCharts, which uses the chart pointers they set.
    carrierChartPage
        = addChartPage(chartPages, QStringLiteral("Free carrier concentration"), carrierChart);
    fermiChartPage = addChartPage(chartPages, QStringLiteral("Fermi energy level"), fermiChart);
    bandgapChartPage = addChartPage(chartPages, QStringLiteral("Energy bandgap"), bandgapChart);
    buildCharts();

    carrierScalePanel = new QFrame(figuresPage);
    carrierScalePanel->setGeometry(532, 24, 105, 209);
    carrierScalePanel->setFrameShape(QFrame::StyledPanel);
    carrierScalePanel->setAccessibleName(QStringLiteral("Carriers and scales"));
    electronCheck = makeCheck(QStringLiteral("electron"), carrierScalePanel, 12, 16);
    holeCheck = makeCheck(QStringLiteral("hole"), carrierScalePanel, 12, 40);
    // The colours of the marks are written a second time in buildCharts, for the series; a mark
    // and its series have to be changed together.
    electronColourMark
        = makeMark(QStringLiteral("―"), Qt::blue, QStringLiteral("electron line colour"),
                   carrierScalePanel, 84, 16);
    holeColourMark = makeMark(QStringLiteral("―"), Qt::red, QStringLiteral("hole line colour"),
                              carrierScalePanel, 84, 40);
    scaleGroup = makeRadioPair(QStringLiteral("Scale"), QStringLiteral("Linear"),
                               QStringLiteral("Semilog"), linearScaleRadio, semilogScaleRadio,
                               carrierScalePanel, 64);
    temperatureAxisGroup = makeRadioPair(QStringLiteral("Temperature"), QStringLiteral("Linear"),
                                         QStringLiteral("Inverse"), linearTemperatureRadio,
                                         inverseTemperatureRadio, carrierScalePanel, 136);

    lineCheck = makeCheck(QStringLiteral("Line"), figuresPage, 544, 240);
    setControlHint(lineCheck, QStringLiteral("Show line or not"));
    pointCheck = makeCheck(QStringLiteral("Point"), figuresPage, 544, 264);
    setControlHint(pointCheck, QStringLiteral("Show point or not"));
    pointColourMark = makeMark(QStringLiteral("●"), QColor(0, 255, 0),
                               QStringLiteral("point colour"), figuresPage, 608, 264);

    pointerGroup = new QGroupBox(QStringLiteral("Pointer"), figuresPage);
    pointerGroup->setGeometry(532, 288, 105, 49);
    setControlHint(pointerGroup, QStringLiteral("Please left-click the point of a figure."));
    pointerFirstButton = makeStepButton(QStringLiteral("<<"), QStringLiteral("Temperature minima"),
                                        pointerGroup, 4);
    pointerPreviousButton = makeStepButton(
        QStringLiteral("<"), QStringLiteral("Temperature decrease one step"), pointerGroup, 28);
    pointerNextButton = makeStepButton(
        QStringLiteral(">"), QStringLiteral("Temperature increase one step"), pointerGroup, 52);
    pointerLastButton
        = makeStepButton(QStringLiteral(">>"), QStringLiteral("Temperature max"), pointerGroup, 76);
}

// Meant to run once, after the chart pages exist: a second run would add another set of series to
// each chart. The address of each returned series is kept, so a chart must not move its series
// when more are added.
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
    // Here linear comes before inverse, the reverse of the carrier chart. Counting from 0, the
    // linear line is at 0, the inverse line at 1 and the marker at 4; in the carrier chart the
    // inverse electron line is at 0 and the marker at 8.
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
    // Each pair must agree in quantity and in axis: sharing across the axes would plot
    // temperatures in one unit against the other. The three lime marker series are in no pair.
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
    // The palette is read once, here, so a later change of palette does not reach this chart by
    // itself; the other two have a fixed white.
    carrierChart->SetBackgroundColour(QApplication::palette().color(QPalette::HighlightedText));
    fermiChart->SetLeftAxisTitle(QStringLiteral("Fermi Level[eV]"));
    fermiChart->SetFootText(QStringLiteral("Fig.    Temperature dependence of Fermi level"));
    fermiChart->SetBackgroundColour(Qt::white);
    bandgapChart->SetLeftAxisTitle(QStringLiteral("Energy bandgap[eV]"));
    bandgapChart->SetFootText(QStringLiteral("Fig.    Temperature dependence of Energy bandgap"));
    bandgapChart->SetBackgroundColour(Qt::white);
    // The charts start with the title in K; no temperature axis is chosen here.
    for (Chart *chart : {carrierChart, fermiChart, bandgapChart})
        chart->SetBottomAxisTitle(temperature);
}
