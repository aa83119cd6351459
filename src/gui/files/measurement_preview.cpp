// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/measurement_preview.h"

#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvane {

namespace {

// Shows a measurement file as it was read and lets the user change which column serves each role
// before importing it. The constructor builds the controls, then fills the lists and the table
// from the reading handed in. A change in a role list gathers all the lists into one choice,
// checks it and reads the file again: success replaces the reading, while failure is kept as a
// fault beside the old reading. Either way the verdict and the OK button are set anew from those
// two, so what can be imported depends on both.
constexpr std::array<MeasuredRole, MeasuredRoleCount> roles {
    MeasuredRole::Temperature, MeasuredRole::Electrons, MeasuredRole::Holes,
    MeasuredRole::ElectronSigmas, MeasuredRole::HoleSigmas};

QString roleName(MeasuredRole role)
{
    // A string view need not end in a null, so its size goes along with the pointer.
    const std::string_view name = measuredRoleName(role);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The columns a reading has: those its header names, or as many as its widest row.
std::size_t columnCount(const MeasurementReading &reading)
{
    // Rows may differ in length: with two named columns and rows of two and four fields the count
    // is 4, so no field falls outside the table.
    std::size_t count = reading.columns.size();
    for (const auto &row : reading.firstRows)
        count = std::max(count, row.size());
    return count;
}

// "2: Carrier Density [1/cm³]", or "2" for a column without a name.
QString columnCaption(const MeasurementReading &reading, std::size_t column)
{
    // Captions count from 1, as the role lists and the column choice do: index 0 shows as "1".
    QString caption = QString::number(column + 1);
    if (column >= reading.columns.size())
        return caption;
    const ReadColumn &named = reading.columns[column];
    if (!named.name.empty())
        caption += QStringLiteral(": ") + fromStd(named.name);
    // Name and unit are added independently, so a column with a unit but no name reads like "2
    // [K]".
    if (!named.unit.empty())
        caption += QStringLiteral(" [") + fromStd(named.unit) + QLatin1Char(']');
    return caption;
}

// The roles a column (from 1) is read as, "T" or "n, sigma_n"; empty for none.
QString rolesOfColumn(const ColumnChoice &choice, std::size_t column)
{
    QStringList names;
    for (const MeasuredRole role : roles) {
        // Several roles may share a column, and all of them are listed. An unset role holds 0, so
        // a column passed as 0 would match the unset roles.
        if (choice[role] == column)
            names.append(roleName(role));
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

MeasurementPreview::MeasurementPreview(const QString &path, const QString &shownName,
                                       MeasurementReading reading, QWidget *parent)
    : QDialog(parent)
    , m_path(path)
    , m_shownName(shownName)
    , m_reading(std::move(reading))
{
    setWindowTitle(QStringLiteral("Import measurement"));
    setAccessibleName(QStringLiteral("Import preview"));
    auto *column = new QVBoxLayout(this);

    m_verdict = new QLabel(this);
    m_verdict->setAccessibleName(QStringLiteral("Import verdict"));
    m_verdict->setWordWrap(true);
    // The text carries the file's name and messages about its content; as plain text, markup in
    // them is shown rather than interpreted.
    m_verdict->setTextFormat(Qt::PlainText);
    column->addWidget(m_verdict);

    m_rows = new QTableWidget(this);
    m_rows->setAccessibleName(QStringLiteral("Rows as read"));
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->setMinimumSize(760, 150);
    column->addWidget(m_rows, 1);

    auto *lists = new QFormLayout;
    for (const MeasuredRole role : roles) {
        auto *list = new QComboBox(this);
        // Not editable: a choice is one of the file's columns, never a typed text.
        list->setEditable(false);
        list->setAccessibleName(roleName(role) + QStringLiteral(" column"));
        list->setToolTip(QStringLiteral("The file's column read as ") + roleName(role));
        lists->addRow(roleName(role) + QLatin1Char(':'), list);
        // The role's enum value is the index here and wherever the lists are looked up, so the
        // values must stay within 0 and MeasuredRoleCount - 1.
        m_roleLists[std::size_t(role)] = list;
        // Connected before the lists are filled, so filling them fires this signal too; m_filling
        // makes roleChosen() ignore it.
        connect(list, &QComboBox::currentIndexChanged, this,
                [this] { guardedCall([this] { roleChosen(); }); });
    }
    column->addLayout(lists);

    auto *leftOutCaption = new QLabel(QStringLiteral("Rows left out:"), this);
    column->addWidget(leftOutCaption);
    m_leftOut = new QPlainTextEdit(this);
    m_leftOut->setReadOnly(true);
    m_leftOut->setAccessibleName(QStringLiteral("Rows left out"));
    m_leftOut->setMaximumHeight(60);
    column->addWidget(m_leftOut);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setAccessibleName(QStringLiteral("Import"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel import"));
    connect(buttons, &QDialogButtonBox::accepted, this, &MeasurementPreview::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MeasurementPreview::reject);
    column->addWidget(buttons);

    // Both calls need the controls above: showReading() writes to the verdict, the OK button, the
    // table and the box of left-out rows.
    fillRoleLists();
    showReading();
    // Return imports what the guess made of the file, as OK does.
    m_okButton->setDefault(true);
    m_okButton->setFocus();
}

MeasurementPreview::~MeasurementPreview() = default;

bool MeasurementPreview::readingUsable() const
{
    // While a fault stands, m_reading is still the last one that succeeded. Without the fault
    // test, OK would import that reading although the lists show another choice.
    return !m_choiceFault && !m_reading.unset && m_reading.measurement.rowCount() > 0;
}

void MeasurementPreview::accept()
{
    // Tested here as well as through the button's enabled state, because accept() can be reached
    // without a click on it.
    if (readingUsable())
        QDialog::accept();
}

// Data changed the controls.

void MeasurementPreview::showReading()
{
    if (m_choiceFault)
        m_verdict->setText(fromStd(measurementErrorText(*m_choiceFault)));
    else if (m_reading.unset)
        m_verdict->setText(fromStd(unsetRolesText(m_reading, toStd(m_shownName))));
    else
        m_verdict->setText(fromStd(measurementSummary(m_reading.measurement, toStd(m_shownName))));
    m_okButton->setEnabled(readingUsable());
    // After a fault the table and the left-out rows keep showing the last successful reading,
    // including the roles in its headers.
    if (m_choiceFault)
        return;
    fillRows();
    QStringList leftOut;
    for (const LeftOutRow &row : m_reading.leftOut)
        leftOut.append(QStringLiteral("line ") + QString::number(row.line) + QStringLiteral(": ")
                       + fromStd(row.reason));
    m_leftOut->setPlainText(leftOut.isEmpty() ? QStringLiteral("none") : leftOut.join('\n'));
}

void MeasurementPreview::fillRoleLists()
{
    // Clearing, adding and selecting each change a list's current index. Without the flag the file
    // would be read with a choice taken from half-filled lists.
    m_filling = true;
    const std::size_t count = columnCount(m_reading);
    for (const MeasuredRole role : roles) {
        QComboBox *list = m_roleLists[std::size_t(role)];
        list->clear();
        list->addItem(QStringLiteral("none"), 0);
        for (std::size_t column = 0; column < count; ++column)
            list->addItem(columnCaption(m_reading, column), qulonglong(column + 1));
        // Item data is the column counted from 1, with 0 for "none". A used column of 2 selects
        // index 2; one that is not listed gives -1, which becomes 0, "none".
        list->setCurrentIndex(std::max(0, list->findData(qulonglong(m_reading.used[role]))));
    }
    m_filling = false;
}

// Each column headed by its name and unit and the role it is read as, each row by its line.
void MeasurementPreview::fillRows()
{
    const auto count = int(columnCount(m_reading));
    // This drops the old items and headers but not the table's dimensions, which are set next.
    // Cells beyond the end of a short row get no item and stay blank.
    m_rows->clear();
    m_rows->setColumnCount(count);
    m_rows->setRowCount(int(m_reading.firstRows.size()));
    for (int column = 0; column < count; ++column) {
        QString header = columnCaption(m_reading, std::size_t(column));
        // The table counts columns from 0 and the choice from 1, hence the added 1.
        const QString role = rolesOfColumn(m_reading.used, std::size_t(column) + 1);
        header += QStringLiteral("\n") + (role.isEmpty() ? QStringLiteral("\u2014") : role);
        m_rows->setHorizontalHeaderItem(column, new QTableWidgetItem(header));
    }
    for (std::size_t row = 0; row < m_reading.firstRows.size(); ++row) {
        // Rows without a recorded line number fall back to their position: index 2 is shown as 3.
        const std::size_t line
            = row < m_reading.firstRowLines.size() ? m_reading.firstRowLines[row] : row + 1;
        m_rows->setVerticalHeaderItem(int(row), new QTableWidgetItem(QString::number(line)));
        const auto &fields = m_reading.firstRows[row];
        for (std::size_t column = 0; column < fields.size(); ++column)
            m_rows->setItem(int(row), int(column), new QTableWidgetItem(fromStd(fields[column])));
    }
    m_rows->resizeColumnsToContents();
}

// A control changed the data.

void MeasurementPreview::roleChosen()
{
    if (m_filling)
        return;
    ColumnChoice choice;
    for (const MeasuredRole role : roles)
        choice[role] = m_roleLists[std::size_t(role)]->currentData().toULongLong();
    // The core's checks of a typed choice (a T column, an n or a p, a sigma with its density).
    const auto checked = parseColumnChoice(columnChoiceText(choice));
    // The choice is written as text and parsed back, so the lists obey the same rules as a typed
    // choice. A string result is the reason for refusal, and the file is then not read.
    if (const auto *fault = std::get_if<std::string>(&checked)) {
        m_choiceFault = MeasurementError {toStd(m_shownName), 0, *fault, true};
        showReading();
        return;
    }
    auto read = readMeasurementFileAs(toStd(m_path), toStd(m_shownName), choice);
    // A failed read leaves m_reading untouched, so a later valid choice recovers without reopening
    // the dialog.
    if (auto *error = std::get_if<MeasurementError>(&read)) {
        m_choiceFault = std::move(*error);
    } else {
        // The old fault must go on success, or the new reading would stay unusable and the verdict
        // would still show the error.
        m_choiceFault.reset();
        m_reading = std::get<MeasurementReading>(std::move(read));
    }
    showReading();
}

} // namespace quorvane
