// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/carrier_solver.h"
#include "core/impurity_fit.h"
#include "core/measurement.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace quorvane {

// What the user brought to compare the model with: the imported measurement (with its sample
// name, Hall factor, thickness and the rows left out, as the reader gave them) and the runs
// kept as references, and the fit's range. The window owns it; the charts draw from it and the fit
// reads from it, so neither holds a copy of its own.
class ComparisonStore : public QObject
{
    Q_OBJECT

public:
    // The references kept at most.
    static constexpr int MostReferences = 8;
    // The rows a reference keeps at most: far more than a chart has pixels across, and a
    // smooth curve between them; a ten-million-row run then costs 4 MB, not 400.
    static constexpr std::size_t MostReferenceRows = 100'000;

    // A run kept to compare with: its name and its rows' numbers (rising in T), no texts.
    struct Reference
    {
        QString name;
        std::shared_ptr<const std::vector<ResultRow>> rows;
    };

    explicit ComparisonStore(QObject *parent = nullptr);
    ~ComparisonStore() override;

    // The measurement, or null when none is imported.
    const std::shared_ptr<const Measurement> &measurement() const { return m_measurement; }
    // Replaces the measurement, read from the file `fileName` (its name without the folder);
    // null takes it away.
    void setMeasurement(std::shared_ptr<const Measurement> measurement,
                        const QString &fileName = {});
    // "Measured: sample 7, 64 temperatures (2 rows with ERROR left out)", the file's name in
    // place of a sample's where the file names none; empty without a measurement.
    QString measurementSummary() const;
    // What the file's header says of the sample: "Hall factor 1.15, thickness 3 µm"; empty
    // where it says nothing.
    QString sampleParameters() const;

    // The temperatures the fit takes its points from: the one being chosen while the fit's
    // dialog is open, then the last fit's. Every point for a new measurement.
    const FitRange &fitRange() const { return m_fitRange; }
    void setFitRange(const FitRange &range);

    const std::vector<Reference> &references() const { return m_references; }
    QStringList referenceNames() const;
    // Keeps `rows` (rising in T), or evenly spaced ones of them with the first and the last
    // when there are more than MostReferenceRows, under `name`; false, keeping nothing, when
    // MostReferences are kept.
    bool keepReference(const QString &name, std::span<const ResultRow> rows);
    void clearReferences();

signals:
    void measurementChanged();
    void fitRangeChanged();
    void referencesChanged();

private:
    std::shared_ptr<const Measurement> m_measurement;
    QString m_measurementFileName;
    FitRange m_fitRange;
    std::vector<Reference> m_references;
};

} // namespace quorvane
