// Impurity tables: adding and deleting donor and acceptor rows.
#include "gui/settings/impurity_controls.h"

#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QComboBox>
#include <QLineEdit>

#include <QLineEdit>
#include <algorithm>

using namespace quorvane;

namespace quorvane {

ImpurityControls impurityControls(MainWindow &form, ImpurityKind kind)
{
    if (kind == ImpurityKind::Donor)
        return {form.donorSelector, form.donorEnergyEdit, form.donorDensityEdit,
                form.donorTable,    form.donorCount,      QStringLiteral("Donor")};
    return {form.acceptorSelector, form.acceptorEnergyEdit, form.acceptorDensityEdit,
            form.acceptorTable,    form.acceptorCount,      QStringLiteral("Acceptor")};
}

std::vector<ImpurityLevel> impurityLevels(MainWindow &form, ImpurityKind kind)
{
    const ImpurityControls controls = impurityControls(form, kind);
    std::vector<ImpurityLevel> levels;
    levels.reserve(std::size_t(std::max(controls.count, 0)));
    for (int row = 1; row <= controls.count; ++row) {
        levels.push_back({toStd(controls.table->Cells(0, row)),
                          toStd(controls.table->Cells(1, row)),
                          toStd(controls.table->Cells(2, row))});
    }
    return levels;
}

} // namespace quorvane

namespace {

enum Column { ElementColumn, EnergyColumn, DensityColumn, ColumnCount };

// The table always has the header and at least four data rows: it grows only from the
// fifth row on.
constexpr int alwaysShownDataRows = 4;

void addImpurity(MainWindow &form, ImpurityKind kind)
{
    const ImpurityControls controls = impurityControls(form, kind);
    // Texts are kept as typed: only a missing energy or density is refused, silently, and a
    // text of blanks counts as given.
    if (controls.energyEdit->text().isEmpty() || controls.densityEdit->text().isEmpty())
        return;
    if (form.checkDuplicateImpurity(kind))
        return;
    if (controls.count >= alwaysShownDataRows)
        controls.table->SetRowCount(controls.table->RowCount() + 1);
    ++controls.count;
    controls.table->SetCell(ElementColumn, controls.count, controls.selector->currentText());
    controls.table->SetCell(EnergyColumn, controls.count, controls.energyEdit->text());
    controls.table->SetCell(DensityColumn, controls.count, controls.densityEdit->text());
    controls.selector->setEditText(controls.placeholder);
    controls.energyEdit->clear();
    controls.densityEdit->clear();
}

// There is no row selection: the last row goes.
void deleteLastImpurity(MainWindow &form, ImpurityKind kind)
{
    const ImpurityControls controls = impurityControls(form, kind);
    if (controls.count <= 0)
        return;
    for (int column = 0; column < ColumnCount; ++column)
        controls.table->SetCell(column, controls.count, QString());
    --controls.count;
    if (controls.count >= alwaysShownDataRows)
        controls.table->SetRowCount(controls.table->RowCount() - 1);
}

} // namespace

void MainWindow::addDonor()
{
    addImpurity(*this, ImpurityKind::Donor);
}

void MainWindow::addAcceptor()
{
    addImpurity(*this, ImpurityKind::Acceptor);
}

void MainWindow::deleteLastDonor()
{
    deleteLastImpurity(*this, ImpurityKind::Donor);
}

void MainWindow::deleteLastAcceptor()
{
    deleteLastImpurity(*this, ImpurityKind::Acceptor);
}

// Exact whole-text comparison of element and energy; the density plays no part, and an
// energy typed as 39.0 is another level than one typed as 39.
bool MainWindow::checkDuplicateImpurity(ImpurityKind kind)
{
    const ImpurityControls controls = impurityControls(*this, kind);
    const QString element = controls.selector->currentText();
    const QString energy = controls.energyEdit->text();
    for (int row = 1; row <= controls.count; ++row) {
        if (controls.table->Cells(ElementColumn, row) == element
            && controls.table->Cells(EnergyColumn, row) == energy) {
            MessageBox(QStringLiteral("Already impurited"), QStringLiteral("Error"));
            return true;
        }
    }
    return false;
}

void MainWindow::emptyImpurityTables()
{
    while (donorCount > 0 || acceptorCount > 0) {
        deleteLastDonor();
        deleteLastAcceptor();
    }
    donorCount = 0;
    acceptorCount = 0;
}
