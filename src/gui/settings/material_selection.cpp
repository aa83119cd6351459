// Material presets and advanced mode: the material selector and the constants panel.
#include "gui/settings/impurity_controls.h"

#include "gui/toolkit/text_conversion.h"
#include "core/number_format.h"
#include "core/material_presets.h"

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

void TForm1::ComboBox3Change()
{
    if (sender() == ComboBox3->lineEdit())
        forgetSelectedEntry(ComboBox3);
    const QString material = ComboBox3->currentText();
    const ImpurityControls donors = impurityControls(*this, ImpurityKind::Donor);
    const ImpurityControls acceptors = impurityControls(*this, ImpurityKind::Acceptor);
    ComboBox1->clear();
    ComboBox2->clear();
    for (QLineEdit *impurityEdit : {Edit1, Edit2, Edit3, Edit4})
        impurityEdit->clear();
    ComboBox1->setEditText(donors.placeholder);
    ComboBox2->setEditText(acceptors.placeholder);

    QLineEdit *const constantEdits[] = {Edit8, Edit9, Edit10, Edit14, Edit15, Edit16};
    if (const MaterialPreset *preset = findMaterialPreset(toStd(material))) {
        const double constants[] = {preset->Eg0, preset->alphaE4,  preset->beta,
                                    preset->Mc,  preset->mdeRatio, preset->mdhRatio};
        for (std::size_t position = 0; position < std::size(constants); ++position)
            constantEdits[position]->setText(editBoxText(constants[position]));
        fillElementList(donors, preset->donors);
        fillElementList(acceptors, preset->acceptors);
        EmptyImpurityTables();
        DonorCount = 0;
        AcceptorCount = 0;
        return;
    }
    if (material == QLatin1String("Original")) {
        for (QLineEdit *constantEdit : constantEdits)
            constantEdit->clear();
        CheckBox3->setChecked(true);
        EmptyImpurityTables();
        DonorCount = 0;
        AcceptorCount = 0;
        return;
    }
    // Setting the text from here does not run this handler again.
    if (material.isEmpty())
        ComboBox3->setEditText(QStringLiteral("Materials"));
}

// The constants are used whether shown or not: the box only shows or hides them.
void TForm1::CheckBox3Click()
{
    Panel2->setVisible(CheckBox3->isChecked());
}
