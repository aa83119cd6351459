#include "gui/main_window.h"

#include "gui/table_headers.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/widget_helpers.h"

#include "core/temperature_sweep.h"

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
    setDesignedRowHeight(StringGrid1, 18);
    // Headers wrap onto two lines so all five columns fit the page without a side scroll.
    StringGrid1->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    StringGrid1->horizontalHeader()->setMinimumHeight(34);
    // The widest row the sweep writes: five-digit temperatures, densities with three-digit
    // exponents, a negative Fermi level, written with whichever digit is widest in the face.
    const RowTexts pattern
        = formatResultRow({88888.0, 8.888888888e-288, 8.888888888e-288, -8.888888888, 8.888888888},
                          false, systemDecimalSeparator());
    const QFontMetrics metrics = StringGrid1->fontMetrics();
    QStringList widestRow(int(pattern.size()));
    for (char digit = '0'; digit <= '9'; ++digit) {
        for (int column = 0; column < widestRow.size(); ++column) {
            const QString text
                = fromStd(pattern.at(size_t(column))).replace(QLatin1Char('8'), QLatin1Char(digit));
            if (metrics.size(0, text).width() > metrics.size(0, widestRow.at(column)).width())
                widestRow[column] = text;
        }
    }
    fitColumnsToHeader(StringGrid1, resultTableHeader(), {96, 140, 130, 118, 110}, true, widestRow);
    page->addWidget(StringGrid1, 1);
}
