// The "defult" example and All Clear.
#include "gui/main_window.h"

#include "core/number_format.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/table_headers.h"
#include "gui/toolkit/text_conversion.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace quorvane;

// Back to the starting state, except that the element lists of the last material stay
// loaded and the acceptor selector reads "Accepter". Line and Point, the pages shown,
// progress, status texts, the pointer, the last file name and the other menu items are
// left as they are.
void MainWindow::allClear()
{
    // The element lists and their selected entries stay.
    m_donorPanel->clear();
    m_acceptorPanel->clear();
    // Each state that changes runs its click handler.
    m_chartPanel->showBothCarriers();
    m_materialPanel->clear();
    m_runController->clearResults();
    m_chartPanel->resetAxes();
    m_resultsPanel->clear();
    m_chartPanel->clearSeries();
}

// The silicon example with one antimony donor and one boron acceptor, run at once.
void MainWindow::loadDefaultSetting()
{
    allClear();
    m_materialPanel->chooseMaterial(QStringLiteral("Si"));
    const char separator = systemDecimalSeparator();
    m_donorPanel->addCatalogueLevel(QStringLiteral("Sb"), fromStd(formatEditBox(1e16, separator)));
    m_acceptorPanel->addCatalogueLevel(QStringLiteral("B"),
                                       fromStd(formatEditBox(1e10, separator)));
    runCalculation();
}
