// Impurity catalogue: the ionization energy of the chosen donor or acceptor element.
#include "gui/settings/impurity_controls.h"

#include "core/material_presets.h"
#include "core/number_format.h"
#include "gui/toolkit/text_conversion.h"

#include <QComboBox>
#include <QLineEdit>

using namespace quorvane;

namespace quorvane {

void forgetSelectedEntry(QComboBox *selector)
{
    if (selector->currentIndex() < 0)
        return;
    QLineEdit *edit = selector->lineEdit();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    selector->setCurrentIndex(-1);
    edit->setText(typed);
    edit->setCursorPosition(cursor);
    edit->setModified(true);
}

} // namespace quorvane

namespace {

// The entry is found by the selected positions of the material and of the element, never
// by the element's name: several elements of one list share an energy, and a typed name
// has no position at all.
void showCatalogueEnergy(MainWindow &form, ImpurityKind kind)
{
    const ImpurityControls controls = impurityControls(form, kind);
    const std::optional<double> energy = catalogueEnergyMeV(
        form.materialSelector->currentIndex(), kind, controls.selector->currentIndex());
    if (energy)
        controls.energyEdit->setText(fromStd(formatEditBox(*energy, systemDecimalSeparator())));
    if (controls.selector->currentText().isEmpty())
        controls.selector->setEditText(controls.placeholder);
}

} // namespace

void MainWindow::selectDonorElement()
{
    if (sender() == donorSelector->lineEdit())
        forgetSelectedEntry(donorSelector);
    showCatalogueEnergy(*this, ImpurityKind::Donor);
}

void MainWindow::selectAcceptorElement()
{
    if (sender() == acceptorSelector->lineEdit())
        forgetSelectedEntry(acceptorSelector);
    showCatalogueEnergy(*this, ImpurityKind::Acceptor);
}
