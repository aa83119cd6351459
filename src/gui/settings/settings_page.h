// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/data_file_codec.h"

#include <QList>
#include <QWidget>

namespace quorvane {

class ImpurityPanel;
class MaterialPanel;

// The settings page: the material panel on top, the donor and acceptor panels below. It gives
// the settings as a data file records them and shows such settings again.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(QWidget *parent = nullptr);

    MaterialPanel &materialPanel() const { return *m_materialPanel; }
    ImpurityPanel &donorPanel() const { return *m_donorPanel; }
    ImpurityPanel &acceptorPanel() const { return *m_acceptorPanel; }

    // The material, the temperatures, the constants, both impurity tables as typed, and the
    // model options.
    DataFileSettings inputs() const;
    // Shows `settings` as they are, e.g. from a data file: the material's presets are not loaded.
    void apply(const DataFileSettings &settings);
    // All Clear of the settings: back to the starting texts and empty tables; the element lists
    // of the last material stay and the acceptor selector reads "Accepter".
    void clear();
    // The "defult" example: silicon with one antimony donor and one boron acceptor, entered
    // as the user would.
    void enterDefaultExample();
    // The inputs a running sweep must not change.
    QList<QWidget *> inputsLockedWhileRunning() const;

private:
    MaterialPanel *m_materialPanel;
    ImpurityPanel *m_donorPanel;
    ImpurityPanel *m_acceptorPanel;
};

} // namespace quorvane
