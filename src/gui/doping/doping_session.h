// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/doping_sweep.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quorvane {

class DopingCharts;
class DopingResultModel;
class RunController;

// A doping sweep from its command to its end, as SweepSession runs a temperature sweep: the
// checks, the sweep worker under the window's run controller (so Pause, Restart and Stop and
// the locked inputs work as for a temperature run), and the GUI-thread side that applies
// whole batches of rows to the doping results and charts.
class DopingSession : public QObject
{
    Q_OBJECT

public:
    DopingSession(RunController &runController, DopingResultModel &results, DopingCharts &charts,
                  QObject *parent = nullptr);

    // True from a sweep's start until its end: the run commands are this session's.
    bool isRunning() const { return m_running; }

    // Checks the settings and the sweep's fields and starts the sweep. A failed check is shown
    // and nothing else changes; a text that is not a number throws ConversionError before
    // anything is cleared.
    void start(const DataFileSettings &settings, const DopingSweepTexts &sweepTexts);
    void pause();
    void restart();
    void stop();
    // All Clear: no doping results any more.
    void clearResults();

signals:
    void advancedModeNeeded();
    void statusMessage(const QString &text);
    void progressMaximum(int maximum);
    void progressPosition(int position);
    void percentage(const QString &text);
    void failed(const QString &message);

private:
    void applyPendingSteps();
    void end();
    void showValidity();

    RunController &m_runController;
    DopingResultModel &m_results;
    DopingCharts &m_charts;
    std::shared_ptr<const DopingSweepRequest> m_request;
    BoltzmannValidityRanges m_validity {Statistics::Boltzmann};
    bool m_running = false;
};

} // namespace quorvane
