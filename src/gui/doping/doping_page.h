// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/data_file_codec.h"
#include "core/doping_sweep.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;

namespace quorvane {

class DopingCharts;
class DopingResultModel;

// The "Fig.(Doping dependence)" page: the sweep's own fields (the level, From, To, points per
// decade, the temperature), its Run button, the two charts and the table of its rows.
class DopingPage : public QWidget
{
    Q_OBJECT

public:
    explicit DopingPage(QWidget *parent = nullptr);

    DopingResultModel &resultModel() const { return *m_model; }
    DopingCharts &charts() const { return *m_charts; }

    // The levels the sweep may take, from the settings' impurity tables ("Donor 1: P"); the
    // level chosen stays chosen while it is still there.
    void setLevels(const DataFileSettings &settings);
    // The sweep's fields as typed.
    DopingSweepTexts sweepTexts() const;
    // The inputs a running sweep must not change, this page's Run included.
    QList<QWidget *> inputsLockedWhileRunning() const;

signals:
    void runRequested();
    // A copy of many rows goes on between turns of the event loop: how far it is, 0 to 100,
    // and its end.
    void copyProgressed(int percent);
    void copyEnded();

private:
    DopingResultModel *m_model;
    DopingCharts *m_charts;
    QComboBox *m_levelList;
    QLineEdit *m_fromEdit;
    QLineEdit *m_toEdit;
    QLineEdit *m_perDecadeEdit;
    QLineEdit *m_temperatureEdit;
    QCheckBox *m_levelsCheck;
    QPushButton *m_runButton;
    QTabWidget *m_views;
    QTableView *m_table;
};

} // namespace quorvane
