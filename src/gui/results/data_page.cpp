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

void TForm1::buildDataPage()
{
    auto *page = new QVBoxLayout(TabSheet3);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);

    auto *top = new QHBoxLayout;
    GroupBox5 = new QGroupBox(QStringLiteral("Carrier"), TabSheet3);
    auto *carriers = new QGridLayout(GroupBox5);
    carriers->setContentsMargins(6, 2, 6, 4);
    Label21 = makeLabel(QStringLiteral("Majority Carrier"), GroupBox5);
    Edit11 = makeEdit(QStringLiteral("Majority carrier"), Label21->text(), GroupBox5);
    Label22 = makeLabel(QStringLiteral("Minority Carrier"), GroupBox5);
    Edit12 = makeEdit(QStringLiteral("Minority carrier"), Label22->text(), GroupBox5);
    carriers->addWidget(Label21, 0, 0);
    carriers->addWidget(Edit11, 0, 1);
    carriers->addWidget(Label22, 0, 2);
    carriers->addWidget(Edit12, 0, 3);
    top->addWidget(GroupBox5);

    GroupBox6 = new QGroupBox(QStringLiteral("Type"), TabSheet3);
    auto *type = new QHBoxLayout(GroupBox6);
    type->setContentsMargins(6, 2, 6, 4);
    Edit13 = makeEdit(QStringLiteral("Type of semiconductor"), QStringLiteral("Type"), GroupBox6);
    type->addWidget(Edit13);
    top->addWidget(GroupBox6);
    top->addStretch();
    page->addLayout(top);

    StringGrid1 = new StringGrid(5, 20, TabSheet3);
    StringGrid1->setAccessibleName(QStringLiteral("Results"));
    // Headers wrap onto two lines so all five columns fit the page without a side scroll.
    StringGrid1->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    StringGrid1->horizontalHeader()->setMinimumHeight(34);
    const int widths[] = {96, 140, 130, 118, 110};
    for (int column = 0; column < 5; ++column)
        StringGrid1->SetColWidth(column, widths[column]);
    page->addWidget(StringGrid1, 1);
}
