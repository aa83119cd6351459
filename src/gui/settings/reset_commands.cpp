// The "defult" example and All Clear.
#include "gui/main_window.h"

#include "core/number_format.h"
#include "gui/table_headers.h"
#include "gui/toolkit/text_conversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include <algorithm>

using namespace quorvane;

namespace { } // namespace

// Back to the starting state, except that the element lists of the last material stay
// loaded and the acceptor selector reads "Accepter". Line and Point, the pages shown,
// progress, status texts, the pointer, the last file name and the other menu items are
// left as they are.
void MainWindow::allClear()
{
    // Only the texts: the lists and their selected entries stay.
    donorSelector->setEditText(QStringLiteral("Donor"));
    acceptorSelector->setEditText(QStringLiteral("Accepter"));
    materialSelector->setEditText(QStringLiteral("Materials"));
    // Each state that changes runs its click handler.
    m_chartPanel->showBothCarriers();
    advancedModeCheck->setChecked(false);
    m_runController->clearResults();
    m_chartPanel->resetAxes();
    materialConstantsPanel->hide();
    emptyImpurityTables();
    m_resultsPanel->clear();
    writeHeaderRow(donorTable, donorTableHeader());
    writeHeaderRow(acceptorTable, acceptorTableHeader());
    m_chartPanel->clearSeries();
    for (QLineEdit *impurityEdit :
         {donorEnergyEdit, donorDensityEdit, acceptorEnergyEdit, acceptorDensityEdit})
        impurityEdit->clear();
    startTemperatureEdit->setText(QStringLiteral("10"));
    endTemperatureEdit->setText(QStringLiteral("1000"));
    stepTemperatureEdit->setText(QStringLiteral("10"));
    for (QLineEdit *edit : {bandgapAtZeroEdit, alphaEdit, betaEdit, conductionMinimaEdit,
                            electronMassEdit, holeMassEdit})
        edit->clear();
    donorCount = 0;
    acceptorCount = 0;
}

// The silicon example with one antimony donor and one boron acceptor, run at once.
void MainWindow::loadDefaultSetting()
{
    allClear();
    // Setting a selector from code does not run its change handler, so each is run here.
    materialSelector->setEditText(QStringLiteral("Si"));
    materialSelector->setCurrentIndex(0);
    selectMaterial();
    donorSelector->setEditText(QStringLiteral("Sb"));
    donorSelector->setCurrentIndex(1);
    selectDonorElement();
    acceptorSelector->setEditText(QStringLiteral("B"));
    acceptorSelector->setCurrentIndex(0);
    selectAcceptorElement();
    const char separator = systemDecimalSeparator();
    donorDensityEdit->setText(fromStd(formatEditBox(1e16, separator)));
    acceptorDensityEdit->setText(fromStd(formatEditBox(1e10, separator)));
    addDonor();
    addAcceptor();
    runCalculation();
}
