// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/chart_view_controls.h"

#include "gui/charts/chart_table.h"
#include "gui/charts/results_chart.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/widget_helpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>

using namespace quorvane;

namespace {

// The colour goes in through the palette's WindowText role, which a QLabel draws its text in; set
// without a colour group, it holds for the disabled state too. The glyph says little to a screen
// reader, so `name` is given for it to read out.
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
    // The row has no parent yet: the caller must add it to a layout, which takes it over. The
    // stretch pushes the mark to the right edge, so the marks line up whatever the length of the
    // caption.
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(check);
    row->addStretch();
    row->addWidget(mark);
    return row;
}

// Both buttons have the box as parent, and Qt makes radio buttons of one parent exclusive, so
// Scale and Temperature are chosen independently. The buttons come back through the two reference
// parameters, neither checked. The title is part of the accessible name because "Linear" occurs in
// both pairs.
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

QCheckBox *makeCheck(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *check = new QCheckBox(caption, parent);
    if (!hint.isEmpty())
        setControlHint(check, hint);
    check->setAccessibleName(caption);
    return check;
}

// Indented under the carrier and scale panel.
QVBoxLayout *indentedColumn()
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(12, 0, 4, 0);
    return column;
}

} // namespace

// `pointerBox` must not be null: applyStartView and pointToggled call it without a test. The
// handlers are connected last because a report reads nearly all the controls through view(), which
// needs them to exist.
ChartViewControls::ChartViewControls(QWidget *pointerBox, QWidget *parent)
    : QWidget(parent)
    , m_pointerBox(pointerBox)
{
    auto *controls = new QVBoxLayout(this);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(4);

    m_carrierScalePanel = new QFrame(this);
    m_carrierScalePanel->setFrameShape(QFrame::StyledPanel);
    m_carrierScalePanel->setAccessibleName(QStringLiteral("Carriers and scales"));
    auto *carriers = new QVBoxLayout(m_carrierScalePanel);
    carriers->setContentsMargins(4, 6, 4, 4);
    carriers->setSpacing(4);
    m_electronCheck = makeCheck(QStringLiteral("electron"), QString(), m_carrierScalePanel);
    m_holeCheck = makeCheck(QStringLiteral("hole"), QString(), m_carrierScalePanel);
    m_electronColourMark
        = makeMark(QStringLiteral("―"), plottedQuantity(ResultColumn::Electrons).colour,
                   QStringLiteral("electron line colour"), m_carrierScalePanel);
    m_holeColourMark = makeMark(QStringLiteral("―"), plottedQuantity(ResultColumn::Holes).colour,
                                QStringLiteral("hole line colour"), m_carrierScalePanel);
    carriers->addLayout(markedCheck(m_electronCheck, m_electronColourMark));
    carriers->addLayout(markedCheck(m_holeCheck, m_holeColourMark));
    m_scaleGroup = makeRadioPair(QStringLiteral("Scale"), QStringLiteral("Linear"),
                                 QStringLiteral("Semilog"), m_linearScaleRadio, m_semilogScaleRadio,
                                 m_carrierScalePanel);
    m_temperatureAxisGroup = makeRadioPair(QStringLiteral("Temperature"), QStringLiteral("Linear"),
                                           QStringLiteral("Inverse"), m_linearTemperatureRadio,
                                           m_inverseTemperatureRadio, m_carrierScalePanel);
    carriers->addWidget(m_scaleGroup);
    carriers->addWidget(m_temperatureAxisGroup);
    controls->addWidget(m_carrierScalePanel);

    m_lineCheck = makeCheck(QStringLiteral("Line"), QStringLiteral("Show line or not"), this);
    m_pointCheck = makeCheck(QStringLiteral("Point"), QStringLiteral("Show point or not"), this);
    m_pointColourMark = makeMark(QStringLiteral("●"), ResultsChart::markerColour(),
                                 QStringLiteral("point colour"), this);
    auto *display = indentedColumn();
    display->setSpacing(4);
    display->addWidget(m_lineCheck);
    display->addLayout(markedCheck(m_pointCheck, m_pointColourMark));
    controls->addLayout(display);

    // Adding the box to this layout makes this widget its parent, so Qt deletes it along with the
    // column.
    controls->addWidget(m_pointerBox);

    // Below the designed controls, so that none of them moves.
    m_bandsAndLevelsCheck = makeCheck(QStringLiteral("Bands and levels"),
                                      QStringLiteral("Show bands and levels or not"), this);
    m_measuredCheck = makeCheck(QStringLiteral("Measured"),
                                QStringLiteral("Show the measured points or not"), this);
    m_measuredCheck->setEnabled(false);
    auto *extras = indentedColumn();
    extras->addWidget(m_bandsAndLevelsCheck);
    extras->addWidget(m_measuredCheck);
    controls->addLayout(extras);
    controls->addStretch();

    bindEvents();
}

// Read afresh from the controls at each call; no copy is kept. While no radio button is checked
// the two pairs default differently: the scale tests its Semilog button and comes out linear, the
// axis tests its Linear button and comes out inverse.
ChartView ChartViewControls::view() const
{
    return {
        .electrons = m_electronCheck->isChecked(),
        .holes = m_holeCheck->isChecked(),
        .semilog = m_semilogScaleRadio->isChecked(),
        .axis = m_linearTemperatureRadio->isChecked() ? TemperatureAxis::Linear
                                                      : TemperatureAxis::Inverse,
        .lines = m_lineCheck->isChecked(),
        .points = m_pointCheck->isChecked(),
        .bandsAndLevels = m_bandsAndLevelsCheck->isChecked(),
        .measured = m_measuredCheck->isChecked(),
    };
}

// Check boxes and radio buttons follow toggled, so a state set from code reports as a click
// would, and only on a change; a radio pair reports once, when one of its buttons becomes
// checked.
void ChartViewControls::bindEvents()
{
    // The handler is copied into the connection, so it outlives this function. It gets no argument
    // and has to read the box itself, which already has its new state.
    const auto onCheck = [this](QCheckBox *box, auto handler) {
        connect(box, &QCheckBox::toggled, this,
                [handler] { guardedCall([&handler] { handler(); }); });
    };
    const auto onRadio = [this](QRadioButton *button, ViewControl changed) {
        connect(button, &QRadioButton::toggled, this, [this, changed](bool checked) {
            if (checked)
                guardedCall([this, changed] { report(changed); });
        });
    };
    onCheck(m_electronCheck, [this] { electronToggled(); });
    onCheck(m_holeCheck, [this] { holeToggled(); });
    onCheck(m_pointCheck, [this] { pointToggled(); });
    onCheck(m_lineCheck, [this] { report(ViewControl::LinesAndPoints); });
    onCheck(m_bandsAndLevelsCheck, [this] {
        rememberBandsAndLevels(BandsAndLevelsPlace::Figures, m_bandsAndLevelsCheck->isChecked());
        report(ViewControl::BandsAndLevels);
    });
    onCheck(m_measuredCheck, [this] { report(ViewControl::Measured); });
    for (QRadioButton *button : {m_linearScaleRadio, m_semilogScaleRadio})
        onRadio(button, ViewControl::Scale);
    for (QRadioButton *button : {m_linearTemperatureRadio, m_inverseTemperatureRadio})
        onRadio(button, ViewControl::TemperatureAxis);
}

// With Point off, a click that unticks Line gets here, Line is ticked again, and the nested report
// sends a view with lines on before this one repeats it. The view has to be read after that step,
// or it would carry both Line and Point off.
void ChartViewControls::report(ViewControl changed)
{
    // Line is kept checked while Point is not; checking it reports once more, and this report
    // then repeats the same view.
    if (changed != ViewControl::Scale && changed != ViewControl::BandsAndLevels
        && !m_pointCheck->isChecked())
        m_lineCheck->setChecked(true);
    emit viewChanged(view(), changed);
}

// "electron": at least one carrier stays checked.
void ChartViewControls::electronToggled()
{
    // Unticking electron while hole is off ticks it again here. The nested call reports first and
    // this one after it: two Carriers reports, both with electrons on.
    if (!m_holeCheck->isChecked())
        m_electronCheck->setChecked(true);
    report(ViewControl::Carriers);
}

// "hole": at least one carrier stays checked.
void ChartViewControls::holeToggled()
{
    if (!m_electronCheck->isChecked())
        m_holeCheck->setChecked(true);
    report(ViewControl::Carriers);
}

// "Point": the pointer box follows it, and at least one of Line and Point stays checked.
void ChartViewControls::pointToggled()
{
    if (!m_pointCheck->isChecked()) {
        m_pointerBox->hide();
        if (!m_lineCheck->isChecked())
            m_pointCheck->setChecked(true);
    }
    // Point is read again, with no else, because the branch above may have ticked it. With Line
    // off, unticking Point hides the box, the nested call shows it and reports, and this pass does
    // both once more, so the box ends up visible.
    if (m_pointCheck->isChecked())
        m_pointerBox->show();
    report(ViewControl::LinesAndPoints);
}

// On a fresh column this sends five reports: ticking electron makes report() tick Line, which
// gives LinesAndPoints and then Carriers, hole gives Carriers again, and the radio buttons give
// Scale and TemperatureAxis. Listeners therefore see half-set views, the first with electrons but
// no holes.
void ChartViewControls::applyStartView()
{
    m_electronCheck->setChecked(true);
    m_holeCheck->setChecked(true);
    m_pointCheck->setChecked(false);
    m_lineCheck->setChecked(true);
    m_semilogScaleRadio->setChecked(true);
    m_inverseTemperatureRadio->setChecked(true);
    // This has to come last: if Point was ticked, clearing it above hid the box, and the start
    // view shows it although Point is off.
    m_pointerBox->show();
}

void ChartViewControls::showBothCarriers()
{
    m_electronCheck->setChecked(true);
    m_holeCheck->setChecked(true);
}

void ChartViewControls::resetAxes()
{
    m_semilogScaleRadio->setChecked(true);
    m_inverseTemperatureRadio->setChecked(true);
}

void ChartViewControls::setCarrierControlsEnabled(bool enabled)
{
    // The Temperature pair is not in this list and stays usable. Disabling leaves the checks
    // alone, so view() still gives the carriers and the scale. The colour marks are hidden
    // instead, since their colour would not turn grey.
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_electronCheck, m_holeCheck, m_scaleGroup, m_linearScaleRadio, m_semilogScaleRadio})
        control->setEnabled(enabled);
    m_electronColourMark->setVisible(enabled);
    m_holeColourMark->setVisible(enabled);
}

// The tick is not touched, so view() goes on giving it while the box is disabled, and no report is
// sent.
void ChartViewControls::setMeasuredAvailable(bool available)
{
    m_measuredCheck->setEnabled(available);
}

// On true the Measured report has already gone out, since toggled runs its handler inside
// setChecked; on false none is sent.
bool ChartViewControls::showMeasured()
{
    if (m_measuredCheck->isChecked())
        return false;
    m_measuredCheck->setChecked(true);
    return true;
}

// A report follows only if the stored state differs from the box: a fresh column with "unticked"
// stored sends nothing.
void ChartViewControls::restoreBandsAndLevels()
{
    m_bandsAndLevelsCheck->setChecked(bandsAndLevelsRemembered(BandsAndLevelsPlace::Figures));
}
