#include "gui/main_window.h"

#include "gui/toolkit/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace quorvane;

namespace {

// What the user types stays exactly as typed. An editable QComboBox would complete it
// inline from the list, ignoring letter case, and on Enter or when the focus leaves would
// select the entry matching it in any case and report it as picked: a typed "si" would
// load silicon and empty the tables. So there is no completer and no matching when editing
// ends; only Enter over a listed name, spelt exactly, counts as picking that entry.
void keepTypedText(QComboBox *combo)
{
    combo->setCompleter(nullptr);
    QLineEdit *edit = combo->lineEdit();
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
    QObject::connect(edit, &QLineEdit::returnPressed, combo, [combo] {
        const int entry
            = combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry < 0)
            return;
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
        emit combo->textActivated(combo->itemText(entry));
    });
}

QComboBox *makeSelector(const QString &text, const QString &hint, const QString &name,
                        QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    keepTypedText(combo);
    combo->setEditText(text);
    setControlHint(combo, hint);
    combo->setAccessibleName(name);
    combo->lineEdit()->setAccessibleName(name);
    combo->setFixedHeight(22);
    return combo;
}

QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(name);
    button->setAutoDefault(false);
    button->setFixedHeight(22);
    return button;
}

StringGrid *makeImpurityGrid(const QString &hint, const QString &name, QWidget *parent)
{
    auto *grid = new StringGrid(3, 5, parent);
    setControlHint(grid, hint);
    grid->setAccessibleName(name);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->SetColWidth(0, 60);
    grid->SetColWidth(1, 72);
    grid->SetColWidth(2, 90);
    grid->setMinimumWidth(60 + 72 + 90 + 22);
    grid->setMinimumHeight(60);
    return grid;
}

} // namespace

void MainWindow::buildSettingsPage()
{
    auto *page = new QVBoxLayout(settingsPage);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(3);

    // Top row: material, temperature range, advanced mode.
    auto *top = new QHBoxLayout;
    materialGroup = new QGroupBox(QStringLiteral("Select Material"), settingsPage);
    auto *materialBox = new QHBoxLayout(materialGroup);
    materialBox->setContentsMargins(6, 2, 6, 4);
    materialSelector = makeSelector(QStringLiteral("Materials"),
                                    QStringLiteral("Select materials|Select Materials"),
                                    QStringLiteral("Select Material"), materialGroup);
    materialSelector->addItems({QStringLiteral("Si"), QStringLiteral("Ge"), QStringLiteral("GaAs"),
                                QStringLiteral("Original")});
    // Filling the list selects its first entry; no material is chosen until the user picks one.
    materialSelector->setCurrentIndex(-1);
    materialSelector->setEditText(QStringLiteral("Materials"));
    materialSelector->setMinimumWidth(110);
    materialBox->addWidget(materialSelector);
    top->addWidget(materialGroup);

    temperatureGroup = new QGroupBox(QStringLiteral("Temperature[K]"), settingsPage);
    auto *range = new QHBoxLayout(temperatureGroup);
    range->setContentsMargins(6, 2, 6, 4);
    startTemperatureLabel = makeLabel(QStringLiteral("For"), temperatureGroup);
    startTemperatureEdit = makeEdit(QStringLiteral("Input start temperature[K]"),
                                    QStringLiteral("For, start temperature[K]"), temperatureGroup);
    endTemperatureLabel = makeLabel(QStringLiteral("To"), temperatureGroup);
    endTemperatureEdit = makeEdit(QStringLiteral("Input end temperature[K]"),
                                  QStringLiteral("To, end temperature[K]"), temperatureGroup);
    stepTemperatureLabel = makeLabel(QStringLiteral("Increase step"), temperatureGroup);
    stepTemperatureEdit = makeEdit(QStringLiteral("Input increase step temperature[K]"),
                                   QStringLiteral("Increase step[K]"), temperatureGroup);
    kelvinLabel = makeLabel(QStringLiteral("[K]"), temperatureGroup);
    for (QLineEdit *edit : {startTemperatureEdit, endTemperatureEdit, stepTemperatureEdit})
        edit->setFixedWidth(56);
    for (QWidget *w : std::initializer_list<QWidget *> {
             startTemperatureLabel, startTemperatureEdit, endTemperatureLabel, endTemperatureEdit,
             stepTemperatureLabel, stepTemperatureEdit, kelvinLabel})
        range->addWidget(w);
    top->addWidget(temperatureGroup);

    advancedModeCheck = new QCheckBox(QStringLiteral("Advanced mode"), settingsPage);
    setControlHint(advancedModeCheck, QStringLiteral("Detailed setup"));
    top->addWidget(advancedModeCheck);
    top->addStretch();
    page->addLayout(top);

    buildMaterialConstants();
    page->addWidget(materialConstantsPanel);
    buildImpurities();
    page->addWidget(impuritiesGroup, 1);
}

void MainWindow::buildMaterialConstants()
{
    materialConstantsPanel = new QFrame(settingsPage);
    materialConstantsPanel->setFrameShape(QFrame::StyledPanel);
    materialConstantsPanel->setAccessibleName(QStringLiteral("Material constants"));
    auto *columns = new QHBoxLayout(materialConstantsPanel);
    columns->setContentsMargins(4, 2, 4, 2);
    columns->setSpacing(12);

    // Left: the band-gap law and the constants that feed it.
    auto *law = new QGridLayout;
    law->setVerticalSpacing(1);
    law->setHorizontalSpacing(4);
    bandgapLawLabel = makeFormula(
        QStringLiteral("Energy bandgap&nbsp;&nbsp;&nbsp;Eg(T)=Eg(0)-"),
        QStringLiteral("&alpha;T<sup>2</sup>"), QStringLiteral("(T+&beta;)"), QString(),
        QStringLiteral("Energy bandgap Eg(T)=Eg(0)-αT²/(T+β)"), materialConstantsPanel);
    law->addWidget(bandgapLawLabel, 0, 0, 1, 3);
    auto addConstant
        = [this, law](int row, QLabel *&label, const QString &caption, QLineEdit *&edit,
                      const QString &hint, QLabel *&unit, const QString &unitText) {
              label = makeLabel(caption, materialConstantsPanel);
              edit = makeEdit(hint, caption, materialConstantsPanel);
              edit->setFixedWidth(72);
              law->addWidget(label, row, 0);
              law->addWidget(edit, row, 1);
              if (unit || !unitText.isEmpty()) {
                  unit = makeLabel(unitText, materialConstantsPanel);
                  law->addWidget(unit, row, 2);
              }
          };
    addConstant(1, bandgapAtZeroLabel, QStringLiteral("Eg at T=0[K]:Eg(0)"), bandgapAtZeroEdit,
                QStringLiteral("Input Eg(0)[eV] (at 0[K])"), bandgapAtZeroUnit,
                QStringLiteral("[eV]"));
    addConstant(2, alphaLabel, QStringLiteral("α*1e-4:"), alphaEdit, QStringLiteral("Input α"),
                alphaUnit, QStringLiteral("[eV/K]"));
    addConstant(3, betaLabel, QStringLiteral("β:"), betaEdit, QStringLiteral("Input β"), betaUnit,
                QStringLiteral("[K]"));
    equivalentMinimaLabel
        = makeLabel(QStringLiteral("The number of equivalent minima"), materialConstantsPanel);
    law->addWidget(equivalentMinimaLabel, 4, 0, 1, 3);
    QLabel *noUnit = nullptr;
    addConstant(5, conductionMinimaLabel, QStringLiteral("in conduction band:Mc"),
                conductionMinimaEdit, QStringLiteral("Input Mc"), noUnit, QString());
    conductionMinimaEdit->setAccessibleName(
        QStringLiteral("The number of equivalent minima in conduction band:Mc"));
    for (QLabel *label : {bandgapAtZeroLabel, alphaLabel, betaLabel, conductionMinimaLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    columns->addLayout(law);

    // Right: the two density-of-state effective masses.
    auto *masses = new QGridLayout;
    masses->setVerticalSpacing(0);
    masses->setHorizontalSpacing(4);
    effectiveMassLabel
        = makeLabel(QStringLiteral("Effective mass (at 300[K]):"), materialConstantsPanel);
    masses->addWidget(effectiveMassLabel, 0, 0, 1, 3);
    const QString massHint = QStringLiteral("Input effective mass (at 300[K])");
    electronMassLabel
        = makeLabel(QStringLiteral("The density-of-state effective mass for electrons"),
                    materialConstantsPanel);
    electronMassFormula
        = makeFormula(QStringLiteral("m<sub>de</sub>=(m<sub>1</sub>*m<sub>2</sub>*m<sub>3</sub>*)"
                                     "<sup>1/3</sup>"),
                      QString(), QString(), QString(), QStringLiteral("mde=(m1* m2* m3*)^(1/3)"),
                      materialConstantsPanel);
    electronMassRatio
        = makeFormula(QString(), QStringLiteral("m<sub>de</sub>"), QStringLiteral("m<sub>0</sub>"),
                      QStringLiteral(":"), QStringLiteral("mde/m0"), materialConstantsPanel);
    electronMassEdit = makeEdit(massHint, electronMassLabel->text(), materialConstantsPanel);
    holeMassLabel
        = makeLabel(QStringLiteral("The density-of-state effective mass of the valence band"),
                    materialConstantsPanel);
    holeMassFormula
        = makeFormula(QStringLiteral("m<sub>dh</sub>=(m<sub>lh</sub>*<sup>3/2</sup>+m<sub>hh</sub>*"
                                     "<sup>3/2</sup>)<sup>2/3</sup>"),
                      QString(), QString(), QString(),
                      QStringLiteral("mdh=(mlh*^(3/2)+mhh*^(3/2))^(2/3)"), materialConstantsPanel);
    holeMassRatio
        = makeFormula(QString(), QStringLiteral("m<sub>dh</sub>"), QStringLiteral("m<sub>0</sub>"),
                      QStringLiteral(":"), QStringLiteral("mdh/m0"), materialConstantsPanel);
    holeMassEdit = makeEdit(massHint, holeMassLabel->text(), materialConstantsPanel);
    for (QLineEdit *edit : {electronMassEdit, holeMassEdit})
        edit->setFixedWidth(72);
    masses->addWidget(electronMassLabel, 1, 0, 1, 3);
    masses->addWidget(electronMassFormula, 2, 0);
    masses->addWidget(electronMassRatio, 2, 1);
    masses->addWidget(electronMassEdit, 2, 2);
    masses->addWidget(holeMassLabel, 3, 0, 1, 3);
    masses->addWidget(holeMassFormula, 4, 0);
    masses->addWidget(holeMassRatio, 4, 1);
    masses->addWidget(holeMassEdit, 4, 2);
    restMassLabel = new QLabel(QStringLiteral("m<sub>0</sub>:Electron rest mass[kg]"),
                               materialConstantsPanel);
    restMassLabel->setTextFormat(Qt::RichText);
    restMassLabel->setAccessibleName(QStringLiteral("m0:Electron rest mass[kg]"));
    masses->addWidget(restMassLabel, 5, 0, 1, 3);
    columns->addLayout(masses);
    columns->addStretch();
}

void MainWindow::buildImpurities()
{
    impuritiesGroup = new QGroupBox(QStringLiteral("Impurities"), settingsPage);
    auto *halves = new QVBoxLayout(impuritiesGroup);
    halves->setContentsMargins(4, 2, 4, 2);
    halves->setSpacing(2);

    // Both halves share one layout: selector and two value rows, the two buttons, the table.
    struct Half
    {
        QGroupBox *&box;
        QString title;
        QComboBox *&selector;
        QString selectorText;
        QString selectorHint;
        QLabel *&energyLabel;
        QLabel *&energySymbol;
        QLineEdit *&energyEdit;
        QLabel *&energyUnit;
        QString energySymbolText;
        QString energyHint;
        QLabel *&densityLabel;
        QLabel *&densitySymbol;
        QLineEdit *&densityEdit;
        QLabel *&densityUnit;
        QString densityCaption;
        QString densitySymbolText;
        QString densityHint;
        QPushButton *&add;
        QPushButton *&remove;
        StringGrid *&grid;
        QString gridHint;
    };
    const Half donor {donorGroup,
                      QStringLiteral("Donor"),
                      donorSelector,
                      QStringLiteral("Donor"),
                      QStringLiteral("Select Donor"),
                      donorEnergyLabel,
                      donorEnergySymbol,
                      donorEnergyEdit,
                      donorEnergyUnit,
                      QStringLiteral("Ed=Ec-Ed "),
                      QStringLiteral("Input ionization energy ΔEd[meV]"),
                      donorDensityLabel,
                      donorDensitySymbol,
                      donorDensityEdit,
                      donorDensityUnit,
                      QStringLiteral("Donor impurity density:"),
                      QStringLiteral("Nd "),
                      QStringLiteral("Input donor impurity density Nd[cm^-3]"),
                      addDonorButton,
                      deleteDonorButton,
                      donorTable,
                      QStringLiteral("Dorpanted donor")};
    const Half acceptor {acceptorGroup,
                         QStringLiteral("Acceptor"),
                         acceptorSelector,
                         QStringLiteral("Acceptor"),
                         QStringLiteral("Select Acceptor"),
                         acceptorEnergyLabel,
                         acceptorEnergySymbol,
                         acceptorEnergyEdit,
                         acceptorEnergyUnit,
                         QStringLiteral("Ea=Ea-Ev "),
                         QStringLiteral("Input ionization energy ΔEa[meV]"),
                         acceptorDensityLabel,
                         acceptorDensitySymbol,
                         acceptorDensityEdit,
                         acceptorDensityUnit,
                         QStringLiteral("Acceptor impurity density:"),
                         QStringLiteral("Na "),
                         QStringLiteral("Input acceptor impurity density Na[cm^-3]"),
                         addAcceptorButton,
                         deleteAcceptorButton,
                         acceptorTable,
                         QStringLiteral("Dorpanted Acceptor")};
    for (const Half &half : {donor, acceptor}) {
        half.box = new QGroupBox(half.title, impuritiesGroup);
        auto *grid = new QGridLayout(half.box);
        grid->setContentsMargins(6, 0, 6, 2);
        grid->setVerticalSpacing(1);
        grid->setHorizontalSpacing(3);
        half.selector = makeSelector(half.selectorText, half.selectorHint,
                                     half.title + QStringLiteral(" element"), half.box);
        half.selector->setMinimumWidth(100);
        grid->addWidget(half.selector, 0, 0, Qt::AlignLeft);

        const QString energyCaption = QStringLiteral("Ionization energy:⊿");
        half.energyLabel = makeLabel(energyCaption, half.box);
        half.energySymbol = makeLabel(half.energySymbolText, half.box);
        half.energyEdit
            = makeEdit(half.energyHint, energyCaption + half.energySymbolText.trimmed(), half.box);
        half.energyUnit = makeLabel(QStringLiteral("[meV]"), half.box);
        half.densityLabel = makeLabel(half.densityCaption, half.box);
        half.densitySymbol = makeLabel(half.densitySymbolText, half.box);
        half.densityEdit = makeEdit(
            half.densityHint, half.densityCaption + half.densitySymbolText.trimmed(), half.box);
        half.densityUnit = makeLabel(QStringLiteral("[cm^-3]"), half.box);
        for (QLineEdit *edit : {half.energyEdit, half.densityEdit})
            edit->setFixedWidth(80);
        // Caption and symbol read as one label, e.g. "Ionization energy:⊿Ed=Ec-Ed".
        auto addValueRow
            = [&](int row, QLabel *caption, QLabel *symbol, QLineEdit *edit, QLabel *unit) {
                  auto *label = new QHBoxLayout;
                  label->setSpacing(0);
                  label->addWidget(caption);
                  label->addWidget(symbol);
                  label->addStretch();
                  grid->addLayout(label, row, 0);
                  grid->addWidget(edit, row, 1);
                  grid->addWidget(unit, row, 2);
              };
        addValueRow(1, half.energyLabel, half.energySymbol, half.energyEdit, half.energyUnit);
        addValueRow(2, half.densityLabel, half.densitySymbol, half.densityEdit, half.densityUnit);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        half.add
            = makeButton(QStringLiteral("Add->"), QStringLiteral("Add ") + half.title, half.box);
        half.remove = makeButton(QStringLiteral("<-Delete"),
                                 QStringLiteral("Delete last ") + half.title, half.box);
        buttons->addStretch();
        buttons->addWidget(half.add);
        buttons->addWidget(half.remove);
        grid->addLayout(buttons, 0, 1, 1, 2);

        half.grid
            = makeImpurityGrid(half.gridHint, half.title + QStringLiteral(" table"), half.box);
        grid->addWidget(half.grid, 0, 3, 3, 1);
        grid->setColumnStretch(3, 1);
        halves->addWidget(half.box);
    }
}
