// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/results/results_panel.h"

#include "gui/results/result_copy.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/widget_helpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace quorvane;

// The table must be built before it is added, as buildResultTable() is what sets m_resultTable. It
// gets all the stretch, and the boxes keep their own height.
ResultsPanel::ResultsPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);
    page->addLayout(buildCarrierBoxes());
    buildResultTable();
    page->addWidget(m_resultTable, 1);
}

// Creates the boxes as children of the panel and returns only their layout, which has no parent
// until the constructor adds it to the page.
QHBoxLayout *ResultsPanel::buildCarrierBoxes()
{
    auto *top = new QHBoxLayout;
    m_carrierTypeGroup = new QGroupBox(QStringLiteral("Carrier"), this);
    auto *carriers = new QGridLayout(m_carrierTypeGroup);
    carriers->setContentsMargins(6, 2, 6, 4);
    m_majorityCarrierLabel = makeLabel(QStringLiteral("Majority Carrier"), m_carrierTypeGroup);
    m_majorityCarrierEdit = makeEdit(QStringLiteral("Majority carrier"),
                                     m_majorityCarrierLabel->text(), m_carrierTypeGroup);
    m_minorityCarrierLabel = makeLabel(QStringLiteral("Minority Carrier"), m_carrierTypeGroup);
    m_minorityCarrierEdit = makeEdit(QStringLiteral("Minority carrier"),
                                     m_minorityCarrierLabel->text(), m_carrierTypeGroup);
    carriers->addWidget(m_majorityCarrierLabel, 0, 0);
    carriers->addWidget(m_majorityCarrierEdit, 0, 1);
    carriers->addWidget(m_minorityCarrierLabel, 0, 2);
    carriers->addWidget(m_minorityCarrierEdit, 0, 3);
    top->addWidget(m_carrierTypeGroup);

    m_conductionTypeGroup = new QGroupBox(QStringLiteral("Type"), this);
    auto *type = new QHBoxLayout(m_conductionTypeGroup);
    type->setContentsMargins(6, 2, 6, 4);
    m_conductionTypeEdit = makeEdit(QStringLiteral("Type of semiconductor"), QStringLiteral("Type"),
                                    m_conductionTypeGroup);
    type->addWidget(m_conductionTypeEdit);
    top->addWidget(m_conductionTypeGroup);
    // Takes up the spare width, so the boxes stay at the left.
    top->addStretch();

    // The sweep writes these boxes; the user only reads them.
    for (QLineEdit *edit : {m_majorityCarrierEdit, m_minorityCarrierEdit, m_conductionTypeEdit})
        edit->setReadOnly(true);
    return top;
}

// The model comes first, then the table on it, then the column widths, which need the header's
// sections, and last the copier, which needs both table and model.
void ResultsPanel::buildResultTable()
{
    // Owned by the panel, not by the table, which only refers to it.
    m_resultModel = new ResultTableModel(this);
    m_resultTable = makeReadOnlyTable(m_resultModel, this);
    m_resultTable->setAccessibleName(QStringLiteral("Results"));
    setDesignedRowHeight(m_resultTable, 18);
    // Headers wrap onto two lines so all five columns fit the page without a side scroll.
    m_resultTable->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    // Room for a title wrapped onto two lines.
    m_resultTable->horizontalHeader()->setMinimumHeight(34);
    // The widest row the sweep writes: five-digit temperatures, densities with three-digit
    // exponents, a negative Fermi level, written with whichever digit is widest in the face.
    const ResultTexts pattern
        = formatResultRow({88888.0, 8.888888888e-288, 8.888888888e-288, -8.888888888, 8.888888888},
                          false, systemDecimalSeparator());
    // The font in force now decides the widths; they are not worked out again here if it changes.
    const QFontMetrics metrics = m_resultTable->fontMetrics();
    QStringList widestRow(int(pattern.size()));
    // Finds the widest text of each column by writing the pattern with each digit in turn, 88888
    // as 00000, then 11111, up to 99999. Only the 8s are replaced, so signs, the decimal separator
    // and any other digits stay as formatted.
    for (char digit = '0'; digit <= '9'; ++digit) {
        for (int column = 0; column < widestRow.size(); ++column) {
            const QString text
                = fromStd(pattern.at(size_t(column))).replace(QLatin1Char('8'), QLatin1Char(digit));
            // An empty entry has no width, so the texts for 0 are taken first; on a tie the
            // earlier digit stays.
            if (metrics.size(0, text).width() > metrics.size(0, widestRow.at(column)).width())
                widestRow[column] = text;
        }
    }
    // The titles measured are the very ones the header shows, as both come from the model.
    QStringList titles;
    for (int column = 0; column < m_resultModel->columnCount(); ++column)
        titles.append(m_resultModel->headerData(column, Qt::Horizontal).toString());
    fitColumnsToHeader(m_resultTable, titles, {96, 140, 130, 118, 110}, true, widestRow);
    // The copier becomes a child of the table. Its two signals are passed on as the panel's own,
    // so a listener needs to know only the panel.
    m_copier = new ResultCopier(m_resultTable, m_resultModel);
    connect(m_copier, &ResultCopier::progressed, this, &ResultsPanel::copyProgressed);
    connect(m_copier, &ResultCopier::ended, this, &ResultsPanel::copyEnded);
}

// The values are in the order of the struct's members: majority carrier, minority carrier, type.
// setConductionTexts() writes the same three boxes, so a set of texts can be read here and put
// back there.
ConductionTypeTexts ResultsPanel::conductionTexts() const
{
    return {toStd(m_majorityCarrierEdit->text()), toStd(m_minorityCarrierEdit->text()),
            toStd(m_conductionTypeEdit->text())};
}

// Read-only boxes refuse typing but still take setText().
void ResultsPanel::setConductionTexts(const ConductionTypeTexts &texts)
{
    m_majorityCarrierEdit->setText(fromStd(texts.majorityCarrier));
    m_minorityCarrierEdit->setText(fromStd(texts.minorityCarrier));
    m_conductionTypeEdit->setText(fromStd(texts.type));
}

// Call before the first appendResults() of a sweep, since it sets how the texts are formatted. The
// room is reserved after the old rows are given up; the other way round, the old rows would be
// moved into the larger block just to be dropped.
void ResultsPanel::beginResults(bool intrinsic, char decimalSeparator, std::size_t expectedCount)
{
    m_resultModel->beginResults(intrinsic, decimalSeparator);
    m_resultModel->reserveResults(expectedCount);
}

// May be called many times in a sweep, with each batch going after the results already there.
void ResultsPanel::appendResults(std::span<const ResultRow> rows)
{
    m_resultModel->appendResults(rows);
}

// Empties only the table and leaves the carrier and type boxes as they are. The next result row is
// 0 afterwards, while clear() leaves it at 1.
void ResultsPanel::clearResults()
{
    m_resultModel->clear();
}

void ResultsPanel::clear()
{
    // The results go whole, however many, and the table is back at its twenty rows.
    m_resultModel->beginResults(false, systemDecimalSeparator());
    // The boxes describe the results that have just gone, so they are emptied with them.
    for (QLineEdit *edit : {m_majorityCarrierEdit, m_minorityCarrierEdit, m_conductionTypeEdit})
        edit->clear();
}
