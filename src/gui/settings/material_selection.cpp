// Material presets and advanced mode: the material selector and the constants panel.
#include "gui/settings/impurity_controls.h"

#include "core/material_presets.h"
#include "core/number_format.h"
#include "gui/toolkit/text_conversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include <iterator>

using namespace quorvane;

namespace {

QString editBoxText(double value)
{
    return fromStd(formatEditBox(value, systemDecimalSeparator()));
}

void fillElementList(const ImpurityControls &controls, const std::vector<CatalogueEntry> &catalogue)
{
    for (const CatalogueEntry &entry : catalogue)
        controls.selector->addItem(fromStd(entry.element));
    // Filling an empty list makes Qt select and show its first entry; the selector is to
    // keep showing its placeholder with no entry selected.
    controls.selector->setCurrentIndex(-1);
    controls.selector->setEditText(controls.placeholder);
}

} // namespace

void MainWindow::selectMaterial()
{
    if (sender() == materialSelector->lineEdit())
        forgetSelectedEntry(materialSelector);
    const QString material = materialSelector->currentText();
    const ImpurityControls donors = impurityControls(*this, ImpurityKind::Donor);
    const ImpurityControls acceptors = impurityControls(*this, ImpurityKind::Acceptor);
    donorSelector->clear();
    acceptorSelector->clear();
    for (QLineEdit *impurityEdit :
         {donorEnergyEdit, donorDensityEdit, acceptorEnergyEdit, acceptorDensityEdit})
        impurityEdit->clear();
    donorSelector->setEditText(donors.placeholder);
    acceptorSelector->setEditText(acceptors.placeholder);

    QLineEdit *const constantEdits[] = {bandgapAtZeroEdit,    alphaEdit,        betaEdit,
                                        conductionMinimaEdit, electronMassEdit, holeMassEdit};
    if (const MaterialPreset *preset = findMaterialPreset(toStd(material))) {
        const double constants[] = {preset->Eg0, preset->alphaE4,  preset->beta,
                                    preset->Mc,  preset->mdeRatio, preset->mdhRatio};
        for (std::size_t position = 0; position < std::size(constants); ++position)
            constantEdits[position]->setText(editBoxText(constants[position]));
        fillElementList(donors, preset->donors);
        fillElementList(acceptors, preset->acceptors);
        emptyImpurityTables();
        donorCount = 0;
        acceptorCount = 0;
        return;
    }
    if (material == QLatin1String("Original")) {
        for (QLineEdit *constantEdit : constantEdits)
            constantEdit->clear();
        advancedModeCheck->setChecked(true);
        emptyImpurityTables();
        donorCount = 0;
        acceptorCount = 0;
        return;
    }
    // Setting the text from here does not run this handler again.
    if (material.isEmpty())
        materialSelector->setEditText(QStringLiteral("Materials"));
}

// The constants are used whether shown or not: the box only shows or hides them.
void MainWindow::toggleAdvancedMode()
{
    materialConstantsPanel->setVisible(advancedModeCheck->isChecked());
}
