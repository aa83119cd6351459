#include "gui/main_window.h"

#include "gui/toolkit/widget_helpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace quorvane;

void MainWindow::buildDataPage()
{
    auto *page = new QVBoxLayout(dataPage);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);

    auto *top = new QHBoxLayout;
    carrierTypeGroup = new QGroupBox(QStringLiteral("Carrier"), dataPage);
    auto *carriers = new QGridLayout(carrierTypeGroup);
    carriers->setContentsMargins(6, 2, 6, 4);
    majorityCarrierLabel = makeLabel(QStringLiteral("Majority Carrier"), carrierTypeGroup);
    majorityCarrierEdit = makeEdit(QStringLiteral("Majority carrier"), majorityCarrierLabel->text(),
                                   carrierTypeGroup);
    minorityCarrierLabel = makeLabel(QStringLiteral("Minority Carrier"), carrierTypeGroup);
    minorityCarrierEdit = makeEdit(QStringLiteral("Minority carrier"), minorityCarrierLabel->text(),
                                   carrierTypeGroup);
    carriers->addWidget(majorityCarrierLabel, 0, 0);
    carriers->addWidget(majorityCarrierEdit, 0, 1);
    carriers->addWidget(minorityCarrierLabel, 0, 2);
    carriers->addWidget(minorityCarrierEdit, 0, 3);
    top->addWidget(carrierTypeGroup);

    conductionTypeGroup = new QGroupBox(QStringLiteral("Type"), dataPage);
    auto *type = new QHBoxLayout(conductionTypeGroup);
    type->setContentsMargins(6, 2, 6, 4);
    conductionTypeEdit = makeEdit(QStringLiteral("Type of semiconductor"), QStringLiteral("Type"),
                                  conductionTypeGroup);
    type->addWidget(conductionTypeEdit);
    top->addWidget(conductionTypeGroup);
    top->addStretch();
    page->addLayout(top);

    resultTable = new StringGrid(5, 20, dataPage);
    resultTable->setAccessibleName(QStringLiteral("Results"));
    // Headers wrap onto two lines so all five columns fit the page without a side scroll.
    resultTable->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    resultTable->horizontalHeader()->setMinimumHeight(34);
    const int widths[] = {96, 140, 130, 118, 110};
    for (int column = 0; column < 5; ++column)
        resultTable->SetColWidth(column, widths[column]);
    page->addWidget(resultTable, 1);
}
