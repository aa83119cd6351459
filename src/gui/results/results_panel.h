// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/conduction_type_texts.h"
#include "gui/results/result_table_model.h"

#include <QWidget>

#include <cstddef>
#include <span>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;

namespace quorvane {

class ResultCopier;

// The data page: the carrier and conduction-type boxes over the result table. The panel owns
// the table's model; the pointer, the charts and the save read it, and only the sweep's
// display and the window's clearing change it, through the calls below.
class ResultsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsPanel(QWidget *parent = nullptr);

    const ResultTableModel &resultModel() const { return *m_resultModel; }
    // The majority-carrier, minority-carrier and type boxes as they read.
    ConductionTypeTexts conductionTexts() const;

    void setConductionTexts(const ConductionTypeTexts &texts);
    // Empties the table for a sweep's rows (see ResultTableModel::beginResults), with room
    // for `expectedCount` of them.
    void beginResults(bool intrinsic, char decimalSeparator, std::size_t expectedCount = 0);
    void appendResults(std::span<const ResultRow> rows);
    // No results and the 20 rows of a fresh table; the boxes keep their texts.
    void clearResults();
    // As All Clear leaves the page: no results, the table counting from row 1 again, and
    // the three boxes empty.
    void clear();

signals:
    // A copy of many rows goes on between turns of the event loop: how far it is, 0 to 100,
    // and its end (on the clipboard or abandoned).
    void copyProgressed(int percent);
    void copyEnded();

private:
    QHBoxLayout *buildCarrierBoxes();
    void buildResultTable();

    QGroupBox *m_carrierTypeGroup = nullptr;
    QLabel *m_majorityCarrierLabel = nullptr;
    QLineEdit *m_majorityCarrierEdit = nullptr;
    QLabel *m_minorityCarrierLabel = nullptr;
    QLineEdit *m_minorityCarrierEdit = nullptr;
    QGroupBox *m_conductionTypeGroup = nullptr;
    QLineEdit *m_conductionTypeEdit = nullptr;
    QTableView *m_resultTable = nullptr;
    ResultTableModel *m_resultModel = nullptr;
    ResultCopier *m_copier = nullptr;
};

} // namespace quorvane
