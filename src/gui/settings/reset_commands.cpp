// The "defult" example and All Clear.
#include "gui/main_window.h"

#include "gui/table_headers.h"
#include "gui/toolkit/text_conversion.h"
#include "core/number_format.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

using namespace quorvane;

namespace {

// The data table's height after a reset: header and nineteen empty rows.
constexpr int resetDataRowCount = 20;

void clearRow(StringGrid *grid, int row)
{
    for (int column = 0; column < grid->ColCount(); ++column)
        grid->SetCell(column, row, QString());
}

// Clears rows NextDataRow down to 1 (row NextDataRow even when it is the header row 0),
// then sets the height to 20. A negative NextDataRow names no row, so nothing is cleared. The table
// may hold a million rows: those from row 20 on go with the new height anyway, so they are dropped
// first instead of being cleared one cell at a time. The result is the same as clearing every row;
// rows above NextDataRow and below 20 keep their texts either way.
void resetDataTable(StringGrid *grid, int nextDataRow)
{
    if (grid->RowCount() > resetDataRowCount)
        grid->SetRowCount(resetDataRowCount);
    const int top = std::min(nextDataRow, grid->RowCount() - 1);
    // The header row is cleared only as row NextDataRow; the caller writes it again.
    if (top == 0)
        clearRow(grid, 0);
    for (int row = top; row >= 1; --row)
        clearRow(grid, row);
    grid->SetRowCount(resetDataRowCount);
}

} // namespace

// Back to the starting state, except that the element lists of the last material stay
// loaded and the acceptor selector reads "Accepter". Line and Point, the pages shown,
// progress, status texts, the pointer, the last file name and the other menu items are
// left as they are.
void TForm1::AllClear1Click()
{
    // Only the texts: the lists and their selected entries stay.
    ComboBox1->setEditText(QStringLiteral("Donor"));
    ComboBox2->setEditText(QStringLiteral("Accepter"));
    ComboBox3->setEditText(QStringLiteral("Materials"));
    // Each state that changes runs its click handler.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    CheckBox3->setChecked(false);
    SaveS1->setEnabled(false);
    RadioButton2->setChecked(true);
    RadioButton4->setChecked(true);
    Panel2->hide();
    EmptyImpurityTables();
    resetDataTable(StringGrid1, NextDataRow);
    writeHeaderRow(StringGrid1, resultTableHeader());
    writeHeaderRow(StringGrid2, donorTableHeader());
    writeHeaderRow(StringGrid3, acceptorTableHeader());
    clearAllSeries({Chart1, Chart2, Chart3});
    Memo1.Clear();
    for (QLineEdit *impurityEdit : {Edit1, Edit2, Edit3, Edit4})
        impurityEdit->clear();
    Edit5->setText(QStringLiteral("10"));
    Edit6->setText(QStringLiteral("1000"));
    Edit7->setText(QStringLiteral("10"));
    for (QLineEdit *edit : {Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16})
        edit->clear();
    DonorCount = 0;
    AcceptorCount = 0;
    NextDataRow = 1;
}

// The silicon example with one antimony donor and one boron acceptor, run at once.
void TForm1::defult1Click()
{
    AllClear1Click();
    // Setting a selector from code does not run its change handler, so each is run here.
    ComboBox3->setEditText(QStringLiteral("Si"));
    ComboBox3->setCurrentIndex(0);
    ComboBox3Change();
    ComboBox1->setEditText(QStringLiteral("Sb"));
    ComboBox1->setCurrentIndex(1);
    ComboBox1Change();
    ComboBox2->setEditText(QStringLiteral("B"));
    ComboBox2->setCurrentIndex(0);
    ComboBox2Change();
    const char separator = systemDecimalSeparator();
    Edit2->setText(fromStd(formatEditBox(1e16, separator)));
    Edit4->setText(fromStd(formatEditBox(1e10, separator)));
    Button1Click();
    Button2Click();
    RunR2Click();
}
