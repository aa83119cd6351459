// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/measurement.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quorvane {

// File > Import measurement…'s preview, shown before anything changes: the file as it was read
// (its first rows, which column became T, n, p and the sigmas, each column's unit, the rows left
// out and why), with a list per role to choose another column or none. Each choice reads the
// file again; OK takes the measurement as last read, and only one that every role it needs
// holds. A file whose columns cannot be told apart opens with the roles unset, saying which
// are missing.
class MeasurementPreview : public QDialog
{
    Q_OBJECT

public:
    // `path` is the file read into `reading`; `shownName` names it in the messages.
    MeasurementPreview(const QString &path, const QString &shownName, MeasurementReading reading,
                       QWidget *parent = nullptr);
    ~MeasurementPreview() override;

    // The file as last read, with the choice the lists show.
    const MeasurementReading &reading() const { return m_reading; }
    // The last reading can be imported: it has points, and the choice read no fault.
    bool readingUsable() const;

protected:
    // OK: only a usable reading is taken.
    void accept() override;

private:
    // Data changed the controls.
    void showReading();
    void fillRoleLists();
    void fillRows();
    // A control changed the data.
    void roleChosen();

    const QString m_path;
    const QString m_shownName;
    MeasurementReading m_reading;
    // The last choice's fault, with the lists as the user left them.
    std::optional<MeasurementError> m_choiceFault;
    // Set while the lists are filled from a reading, so that filling does not read again.
    bool m_filling = false;

    std::array<QComboBox *, MeasuredRoleCount> m_roleLists {};
    QLabel *m_verdict = nullptr;
    QTableWidget *m_rows = nullptr;
    QPlainTextEdit *m_leftOut = nullptr;
    QPushButton *m_okButton = nullptr;
};

} // namespace quorvane
