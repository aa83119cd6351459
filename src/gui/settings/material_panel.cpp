// SPDX-License-Identifier: GPL-3.0-or-later
// The material selector, the temperature range, Advanced mode and the material constants.
#include "gui/settings/material_panel.h"

#include "core/number_format.h"
#include "gui/settings/selector.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iterator>

using namespace quorvane;

namespace {

// Stands in the selector while no material is chosen. It is plain edit text, not a list entry, so
// materialText() and inputs() return it like any other text.
const QString noMaterialText = QStringLiteral("Materials");
// The last entry of the material list, after the presets: constants typed by the user.
const QString originalMaterialText = QStringLiteral("Original");

// Writes a number with the system's decimal separator, the form in which the impurity panel also
// shows its catalogue energies.
QString editBoxText(double value)
{
    return fromStd(formatSettingValue(value, systemDecimalSeparator()));
}

} // namespace

// Builds the widgets first, then connects the handlers, then sets the starting state. Filling the
// material list therefore sends no signal to the outside.
MaterialPanel::MaterialPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    // Top row: material, temperature range, advanced mode.
    auto *top = new QHBoxLayout;
    auto *materialGroup = new QGroupBox(QStringLiteral("Select Material"), this);
    auto *materialBox = new QHBoxLayout(materialGroup);
    materialBox->setContentsMargins(6, 2, 6, 4);
    m_materialSelector
        = makeSelector(noMaterialText, QStringLiteral("Select materials|Select Materials"),
                       QStringLiteral("Select Material"), materialGroup);
    // The entry's text is the only link back to its preset: the handlers pass it to
    // findMaterialPreset. Listing a preset under any text but its name would break that lookup.
    for (const MaterialPreset &preset : materialPresets())
        m_materialSelector->addItem(fromStd(preset.name));
    m_materialSelector->addItem(originalMaterialText);
    // Filling the list selects its first entry; no material is chosen until the user picks one.
    m_materialSelector->setCurrentIndex(-1);
    // Has to follow setCurrentIndex(-1), which makes Qt replace the edit text with an empty one.
    m_materialSelector->setEditText(noMaterialText);
    m_materialSelector->setMinimumWidth(110);
    materialBox->addWidget(m_materialSelector);
    top->addWidget(materialGroup);

    auto *temperatureGroup = new QGroupBox(QStringLiteral("Temperature[K]"), this);
    auto *range = new QHBoxLayout(temperatureGroup);
    range->setContentsMargins(6, 2, 6, 4);
    QLabel *startTemperatureLabel = makeLabel(QStringLiteral("For"), temperatureGroup);
    m_startTemperatureEdit
        = makeEdit(QStringLiteral("Input start temperature[K]"),
                   QStringLiteral("For, start temperature[K]"), temperatureGroup);
    QLabel *endTemperatureLabel = makeLabel(QStringLiteral("To"), temperatureGroup);
    m_endTemperatureEdit = makeEdit(QStringLiteral("Input end temperature[K]"),
                                    QStringLiteral("To, end temperature[K]"), temperatureGroup);
    QLabel *stepTemperatureLabel = makeLabel(QStringLiteral("Increase step"), temperatureGroup);
    m_stepTemperatureEdit = makeEdit(QStringLiteral("Input increase step temperature[K]"),
                                     QStringLiteral("Increase step[K]"), temperatureGroup);
    QLabel *kelvinLabel = makeLabel(QStringLiteral("[K]"), temperatureGroup);
    for (QLineEdit *edit : {m_startTemperatureEdit, m_endTemperatureEdit, m_stepTemperatureEdit})
        edit->setFixedWidth(56);
    // The list type is spelled out because labels and edits are different pointer types, from
    // which a plain braced list could not be deduced.
    for (QWidget *w : std::initializer_list<QWidget *> {
             startTemperatureLabel, m_startTemperatureEdit, endTemperatureLabel,
             m_endTemperatureEdit, stepTemperatureLabel, m_stepTemperatureEdit, kelvinLabel})
        range->addWidget(w);
    top->addWidget(temperatureGroup);

    m_advancedModeCheck = new QCheckBox(QStringLiteral("Advanced mode"), this);
    setControlHint(m_advancedModeCheck, QStringLiteral("Detailed setup"));
    m_advancedModeCheck->setAccessibleName(QStringLiteral("Advanced mode"));
    // The model options go in the room under Advanced mode, which keeps its place.
    auto *choices = new QVBoxLayout;
    choices->setSpacing(2);
    choices->addWidget(m_advancedModeCheck);
    m_modelControls = new ModelOptionControls(choices, this);
    top->addLayout(choices);
    top->addStretch();
    column->addLayout(top);

    // Creates the constants panel and its six edits, so it has to run before showAdvancedControls,
    // which uses the panel, and before anything reads or writes the constants.
    buildMaterialConstants();
    column->addWidget(m_materialConstantsPanel);
    // The models group may be absent, so its pointer is tested here and again in
    // showAdvancedControls.
    if (QGroupBox *models = m_modelControls->modelsGroup())
        column->addWidget(models);

    bindEvents();
    // The check box starts unchecked and sends no toggled signal for that, so the controls are
    // hidden by a direct call.
    showAdvancedControls(false);
    // The starting range is 10 K to 1000 K in steps of 10 K. clear() sets the same three texts, so
    // a changed default has to be changed there too.
    m_startTemperatureEdit->setText(QStringLiteral("10"));
    m_endTemperatureEdit->setText(QStringLiteral("1000"));
    m_stepTemperatureEdit->setText(QStringLiteral("10"));
}

// Fills m_materialConstantsPanel with two columns side by side and stores the six edits in their
// members. The caller puts the finished panel into the page's layout.
void MaterialPanel::buildMaterialConstants()
{
    m_materialConstantsPanel = new QFrame(this);
    QFrame *panel = m_materialConstantsPanel;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAccessibleName(QStringLiteral("Material constants"));
    auto *columns = new QHBoxLayout(panel);
    columns->setContentsMargins(4, 2, 4, 2);
    columns->setSpacing(12);

    // Left: the band-gap law and the constants that feed it.
    auto *law = new QGridLayout;
    law->setVerticalSpacing(1);
    law->setHorizontalSpacing(4);
    // The formula is passed in pieces: the text before the fraction, the numerator, the
    // denominator and an empty tail. The one-line plain text after them spells out the whole law.
    QFrame *bandgapLawLabel
        = makeFormula(QStringLiteral("Energy bandgap&nbsp;&nbsp;&nbsp;Eg(T)=Eg(0)-"),
                      QStringLiteral("&alpha;T<sup>2</sup>"), QStringLiteral("(T+&beta;)"),
                      QString(), QStringLiteral("Energy bandgap Eg(T)=Eg(0)-αT²/(T+β)"), panel);
    law->addWidget(bandgapLawLabel, 0, 0, 1, 3);
    QList<QLabel *> captions;
    // Adds one row of caption, edit and optional unit. The edit is taken as a reference to the
    // member pointer, so each call sets that member; the captions are collected so that they can
    // be aligned together once all rows exist.
    auto addConstant = [panel, law, &captions](int row, const QString &caption, QLineEdit *&edit,
                                               const QString &hint, const QString &unitText) {
        QLabel *label = makeLabel(caption, panel);
        captions.append(label);
        edit = makeEdit(hint, caption, panel);
        edit->setFixedWidth(72);
        law->addWidget(label, row, 0);
        law->addWidget(edit, row, 1);
        // An empty unit leaves the third column blank, as for Mc, which is a plain number.
        if (!unitText.isEmpty())
            law->addWidget(makeLabel(unitText, panel), row, 2);
    };
    addConstant(1, QStringLiteral("Eg at T=0[K]:Eg(0)"), m_bandgapAtZeroEdit,
                QStringLiteral("Input Eg(0)[eV] (at 0[K])"), QStringLiteral("[eV]"));
    // The scale is in the caption: an entry of 4.73 stands for 4.73e-4 eV/K. The number is carried
    // unscaled as alphaE4, both from a preset and in inputs().
    addConstant(2, QStringLiteral("α*1e-4:"), m_alphaEdit, QStringLiteral("Input α"),
                QStringLiteral("[eV/K]"));
    addConstant(3, QStringLiteral("β:"), m_betaEdit, QStringLiteral("Input β"),
                QStringLiteral("[K]"));
    law->addWidget(makeLabel(QStringLiteral("The number of equivalent minima"), panel), 4, 0, 1, 3);
    addConstant(5, QStringLiteral("in conduction band:Mc"), m_conductionMinimaEdit,
                QStringLiteral("Input Mc"), QString());
    // The visible caption is split over rows 4 and 5, and the edit was made with the second half
    // only. The accessible name joins both halves.
    m_conductionMinimaEdit->setAccessibleName(
        QStringLiteral("The number of equivalent minima in conduction band:Mc"));
    for (QLabel *label : captions)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    columns->addLayout(law);

    // Right: the two density-of-state effective masses.
    auto *masses = new QGridLayout;
    masses->setVerticalSpacing(0);
    masses->setHorizontalSpacing(4);
    masses->addWidget(makeLabel(QStringLiteral("Effective mass (at 300[K]):"), panel), 0, 0, 1, 3);
    const QString massHint = QStringLiteral("Input effective mass (at 300[K])");
    QLabel *electronMassLabel
        = makeLabel(QStringLiteral("The density-of-state effective mass for electrons"), panel);
    QFrame *electronMassFormula = makeFormula(
        QStringLiteral("m<sub>de</sub>=(m<sub>1</sub>*m<sub>2</sub>*m<sub>3</sub>*)"
                       "<sup>1/3</sup>"),
        QString(), QString(), QString(), QStringLiteral("mde=(m1* m2* m3*)^(1/3)"), panel);
    // The mass is entered as a ratio to the electron rest mass, so 0.5 means half of m0. inputs()
    // passes it on as mdeRatio, and the hole mass below works the same way as mdhRatio.
    QFrame *electronMassRatio
        = makeFormula(QString(), QStringLiteral("m<sub>de</sub>"), QStringLiteral("m<sub>0</sub>"),
                      QStringLiteral(":"), QStringLiteral("mde/m0"), panel);
    // Both mass edits share one hint, so the label's text is what tells them apart.
    m_electronMassEdit = makeEdit(massHint, electronMassLabel->text(), panel);
    QLabel *holeMassLabel = makeLabel(
        QStringLiteral("The density-of-state effective mass of the valence band"), panel);
    QFrame *holeMassFormula
        = makeFormula(QStringLiteral("m<sub>dh</sub>=(m<sub>lh</sub>*<sup>3/2</sup>+m<sub>hh</sub>*"
                                     "<sup>3/2</sup>)<sup>2/3</sup>"),
                      QString(), QString(), QString(),
                      QStringLiteral("mdh=(mlh*^(3/2)+mhh*^(3/2))^(2/3)"), panel);
    QFrame *holeMassRatio
        = makeFormula(QString(), QStringLiteral("m<sub>dh</sub>"), QStringLiteral("m<sub>0</sub>"),
                      QStringLiteral(":"), QStringLiteral("mdh/m0"), panel);
    m_holeMassEdit = makeEdit(massHint, holeMassLabel->text(), panel);
    for (QLineEdit *edit : {m_electronMassEdit, m_holeMassEdit})
        edit->setFixedWidth(72);
    // Each mass takes two grid rows: its label across all three columns, then formula, ratio and
    // edit. Rows 1 and 2 are for electrons, 3 and 4 for the valence band.
    masses->addWidget(electronMassLabel, 1, 0, 1, 3);
    masses->addWidget(electronMassFormula, 2, 0);
    masses->addWidget(electronMassRatio, 2, 1);
    masses->addWidget(m_electronMassEdit, 2, 2);
    masses->addWidget(holeMassLabel, 3, 0, 1, 3);
    masses->addWidget(holeMassFormula, 4, 0);
    masses->addWidget(holeMassRatio, 4, 1);
    masses->addWidget(m_holeMassEdit, 4, 2);
    auto *restMassLabel = new QLabel(QStringLiteral("m<sub>0</sub>:Electron rest mass[kg]"), panel);
    restMassLabel->setTextFormat(Qt::RichText);
    // The visible text contains markup for the subscript, so the name is given again in plain
    // characters.
    restMassLabel->setAccessibleName(QStringLiteral("m0:Electron rest mass[kg]"));
    masses->addWidget(restMassLabel, 5, 0, 1, 3);
    columns->addLayout(masses);
    columns->addStretch();
}

// The check box follows toggled, so a state set from code runs the handler as a click
// would, and only on a change. The selector follows only the user's pick and typing, never
// a text set from code.
void MaterialPanel::bindEvents()
{
    // textActivated also comes when the user picks the entry that is already selected, so picking
    // a preset again restores its constants after they were edited.
    connect(m_materialSelector, &QComboBox::textActivated, this,
            [this](const QString &) { guardedCall([this] { selectMaterial(false); }); });
    // Runs at each edit of the text, so selectMaterial also sees half-typed names.
    connect(m_materialSelector->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &) { guardedCall([this] { selectMaterial(true); }); });
    connect(m_advancedModeCheck, &QCheckBox::toggled, this,
            [this] { guardedCall([this] { toggleAdvancedMode(); }); });
    // Unlike the two connections above, this one also follows index changes made from code, such
    // as those in chooseMaterial. On a pick Qt changes the index before it reports the activation,
    // so listedMaterialChanged goes out ahead of materialChosen.
    connect(m_materialSelector, &QComboBox::currentIndexChanged, this, [this](int position) {
        // By the entry's name: itemText(-1) is empty, and "Original" names no preset.
        emit listedMaterialChanged(
            findMaterialPreset(toStd(m_materialSelector->itemText(position))));
    });
}

// Returns what the selector shows, which need not be a list entry: it can be a typed name, a text
// from setInputs or the "Materials" placeholder.
QString MaterialPanel::materialText() const
{
    return m_materialSelector->currentText();
}

// Collects the texts as they stand, with no number parsing or range check, so an empty or
// malformed entry reaches the caller unchanged.
DataFileSettings MaterialPanel::inputs() const
{
    DataFileSettings inputs;
    inputs.material = toStd(materialText());
    inputs.startT = toStd(m_startTemperatureEdit->text());
    inputs.endT = toStd(m_endTemperatureEdit->text());
    inputs.stepT = toStd(m_stepTemperatureEdit->text());
    inputs.eg0 = toStd(m_bandgapAtZeroEdit->text());
    inputs.alphaE4 = toStd(m_alphaEdit->text());
    inputs.beta = toStd(m_betaEdit->text());
    inputs.mc = toStd(m_conductionMinimaEdit->text());
    inputs.mdeRatio = toStd(m_electronMassEdit->text());
    inputs.mdhRatio = toStd(m_holeMassEdit->text());
    inputs.models = m_modelControls->options();
    return inputs;
}

// Counterpart of inputs(). Neither materialChosen nor listedMaterialChanged is sent, and the
// constants come from `texts` even when the material names a preset, so values that differ from
// the preset survive.
void MaterialPanel::setInputs(const DataFileSettings &texts)
{
    // Setting the text does not run selectMaterial.
    m_materialSelector->setEditText(fromStd(texts.material));
    // Because selectMaterial is not run, the model controls have to be told the material here.
    m_modelControls->setMaterial(materialText());
    m_startTemperatureEdit->setText(fromStd(texts.startT));
    m_endTemperatureEdit->setText(fromStd(texts.endT));
    m_stepTemperatureEdit->setText(fromStd(texts.stepT));
    m_bandgapAtZeroEdit->setText(fromStd(texts.eg0));
    m_alphaEdit->setText(fromStd(texts.alphaE4));
    m_betaEdit->setText(fromStd(texts.beta));
    m_conductionMinimaEdit->setText(fromStd(texts.mc));
    m_electronMassEdit->setText(fromStd(texts.mdeRatio));
    m_holeMassEdit->setText(fromStd(texts.mdhRatio));
    // Comes after setMaterial, so that nothing the material change does to the options can replace
    // the ones given in `texts`.
    m_modelControls->setOptions(texts.models);
}

// Does from code what a pick by the user does. Changing the index sends listedMaterialChanged but
// not textActivated, so selectMaterial is called by hand, after the index is set. `name` has to
// match an entry exactly, case included; otherwise findText gives -1 and no entry is selected.
void MaterialPanel::chooseMaterial(const QString &name)
{
    m_materialSelector->setEditText(name);
    m_materialSelector->setCurrentIndex(
        m_materialSelector->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    selectMaterial(false);
}

// Showing or hiding the controls is left to the toggled handler, which does not run when the box
// already has this state.
void MaterialPanel::setAdvancedMode(bool on)
{
    m_advancedModeCheck->setChecked(on);
}

void MaterialPanel::clear()
{
    // Only the text: the list and its selected entry stay.
    m_materialSelector->setEditText(noMaterialText);
    // Setting the selector's text runs no handler, so the model controls are told separately.
    // materialChosen is not sent either.
    m_modelControls->setMaterial(noMaterialText);
    m_advancedModeCheck->setChecked(false);
    m_modelControls->setOptions(ModelOptions {});
    // Needed in its own right: if the box was already unchecked, the setChecked call above sent no
    // toggled signal.
    showAdvancedControls(false);
    m_startTemperatureEdit->setText(QStringLiteral("10"));
    m_endTemperatureEdit->setText(QStringLiteral("1000"));
    m_stepTemperatureEdit->setText(QStringLiteral("10"));
    for (QLineEdit *edit : constantEdits())
        edit->clear();
}

// The Advanced mode box is not added here, since toggling it only shows or hides controls and
// changes no value.
QList<QWidget *> MaterialPanel::inputsLockedWhileRunning() const
{
    QList<QWidget *> inputs {m_materialSelector, m_startTemperatureEdit, m_endTemperatureEdit,
                             m_stepTemperatureEdit};
    inputs.append(m_modelControls->controls());
    for (QLineEdit *edit : constantEdits())
        inputs.append(edit);
    return inputs;
}

// The order is part of the contract: selectMaterial pairs these edits by position with the
// preset's eg0, alphaE4, beta, mc, mdeRatio and mdhRatio. A reordering here has to be made there
// too.
QList<QLineEdit *> MaterialPanel::constantEdits() const
{
    return {m_bandgapAtZeroEdit,    m_alphaEdit,        m_betaEdit,
            m_conductionMinimaEdit, m_electronMassEdit, m_holeMassEdit};
}

// Common handler for picking, typing and chooseMaterial. A preset fills the constants, "Original"
// empties them and opens Advanced mode, and any other text leaves them as they are, so a
// half-typed name does not wipe the user's numbers.
void MaterialPanel::selectMaterial(bool typed)
{
    // Done before materialChosen is sent, so listeners have already heard through
    // listedMaterialChanged that no entry is selected.
    if (typed)
        forgetSelectedEntry(m_materialSelector);
    const QString material = m_materialSelector->currentText();
    m_modelControls->setMaterial(material);
    // Looked up by the text, not by the selected entry, so a typed name that is found fills the
    // constants as a pick would.
    const MaterialPreset *preset = findMaterialPreset(toStd(material));
    const bool original = material == originalMaterialText;
    // The second value is true for a preset or "Original" and false for other text: "Origin" gives
    // false, the full word true. ImpurityPanel::useMaterial takes the same pair and empties its
    // table on true. The constants are not written yet, so a directly connected slot that reads
    // inputs() still gets the old ones.
    emit materialChosen(preset, preset || original);

    const QList<QLineEdit *> edits = constantEdits();
    if (preset) {
        const double constants[] = {preset->eg0, preset->alphaE4,  preset->beta,
                                    preset->mc,  preset->mdeRatio, preset->mdhRatio};
        // The loop runs over the preset's values, so constantEdits() must return at least as many
        // edits; both hold six.
        for (std::size_t position = 0; position < std::size(constants); ++position)
            edits[qsizetype(position)]->setText(editBoxText(constants[position]));
        return;
    }
    if (original) {
        for (QLineEdit *edit : edits)
            edit->clear();
        // If the box was off, this shows the emptied constants through toggleAdvancedMode, ready
        // for the user to fill in. A preset leaves the box as it was.
        m_advancedModeCheck->setChecked(true);
        return;
    }
    // Setting the text from here does not run this handler again.
    if (material.isEmpty())
        m_materialSelector->setEditText(noMaterialText);
}

// The constants and models are used whether shown or not: the box only shows or hides them.
void MaterialPanel::toggleAdvancedMode()
{
    showAdvancedControls(m_advancedModeCheck->isChecked());
}

// Shared by the constructor, clear() and the check box handler. It hides the constants panel and
// the models group together and leaves the check box itself untouched, so a direct caller has to
// keep the two in step.
void MaterialPanel::showAdvancedControls(bool shown)
{
    m_materialConstantsPanel->setVisible(shown);
    if (QGroupBox *models = m_modelControls->modelsGroup())
        models->setVisible(shown);
}
