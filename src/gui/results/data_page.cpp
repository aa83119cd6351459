/*
 * Builds the Data page inside dataPage: a row of boxes for the carriers and the conduction type on
 * top, and the results table taking the rest of the height. The table reads its rows from a
 * ResultTableModel, which is attached before the columns are sized, since a header has no sections
 * without a model. Column widths come from a made-up widest row, so they are settled before any
 * result exists. Copying of rows is added to the finished table at the end.
 */
#include "gui/main_window.h"

#include "gui/results/result_copy.h"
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
#include <QTableView>
#include <QVBoxLayout>

using namespace quorvane;

void MainWindow::buildDataPage()
{
    auto *page = new QVBoxLayout(dataPage);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);

    // This layout has no parent yet; page takes it over in addLayout below. The group boxes are
    // children of dataPage from the start.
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
    // The stretch takes up the spare width, so both boxes stay together at the left.
    top->addStretch();
    page->addLayout(top);

    resultModel = new ResultTableModel(this);
    resultTable = new QTableView(dataPage);
    resultTable->setModel(resultModel);
    resultTable->setAccessibleName(QStringLiteral("Results"));
    resultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resultTable->setWordWrap(false);
    // Rows have one fixed height, so the view never measures a million of them.
    resultTable->verticalHeader()->hide();
    // Fixed mode keeps the user and the contents from changing row heights. The minimum of 16 lies
    // under the designed height of 18 set below, as a header's default minimum follows style and
    // font and can be larger.
    resultTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    resultTable->verticalHeader()->setMinimumSectionSize(16);
    resultTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    resultTable->horizontalHeader()->setHighlightSections(false);
    setDesignedRowHeight(resultTable, 18);
    // Headers wrap onto two lines so all five columns fit the page without a side scroll.
    resultTable->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    resultTable->horizontalHeader()->setMinimumHeight(34);
    // The widest row the sweep writes: five-digit temperatures, densities with three-digit
    // exponents, a negative Fermi level, written with whichever digit is widest in the face.
    const RowTexts pattern
        = formatResultRow({88888.0, 8.888888888e-288, 8.888888888e-288, -8.888888888, 8.888888888},
                          false, systemDecimalSeparator());
    // Measured with the font the table has now; a later change of font is not taken into account
    // here.
    const QFontMetrics metrics = resultTable->fontMetrics();
    QStringList widestRow(int(pattern.size()));
    // Digits may differ in width in a proportional font, so each one is tried in place of the 8s:
    // 88888 is measured as 00000, 11111 and so on up to 99999. The exponent is -288 rather than
    // -888 because a double cannot hold the latter and it would become zero.
    for (char digit = '0'; digit <= '9'; ++digit) {
        for (int column = 0; column < widestRow.size(); ++column) {
            const QString text
                = fromStd(pattern.at(size_t(column))).replace(QLatin1Char('8'), QLatin1Char(digit));
            // The entries start empty, with no width, so the first digit's text is taken and later
            // ones replace it only when strictly wider. Each column is judged on its own.
            if (metrics.size(0, text).width() > metrics.size(0, widestRow.at(column)).width())
                widestRow[column] = text;
        }
    }
    fitColumnsToHeader(resultTable, resultTableHeader(), {96, 140, 130, 118, 110}, true, widestRow);
    addRowCopying(resultTable);
    // The stretch factor of 1 gives the table the height that the row of boxes leaves over.
    page->addWidget(resultTable, 1);
}
