// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/comparison/comparison_store.h"

#include "gui/toolkit/text_conversion.h"

#include <algorithm>

namespace quorvane {

namespace {

// Holds the imported measurement, the fit's range and the reference runs, and tells its listeners
// by a signal when one of them is replaced, added or cleared. Texts such as the summary are put
// together anew at each call from what is held, so they need no updating. Reference runs are
// thinned as they are taken in.
constexpr double micrometresPerCentimetre = 1e4;

} // namespace

ComparisonStore::ComparisonStore(QObject *parent)
    : QObject(parent)
{ }

ComparisonStore::~ComparisonStore() = default;

void ComparisonStore::setMeasurement(std::shared_ptr<const Measurement> measurement,
                                     const QString &fileName)
{
    m_measurement = std::move(measurement);
    // Tests the member, since the parameter is empty after the move.
    m_measurementFileName = m_measurement ? fileName : QString();
    // A range was chosen for the points it held.
    m_fitRange = {};
    emit measurementChanged();
}

void ComparisonStore::setFitRange(const FitRange &range)
{
    // An equal range emits nothing, so a control that writes back the range it was just told of
    // starts no loop.
    if (range == m_fitRange)
        return;
    m_fitRange = range;
    emit fitRangeChanged();
}

QString ComparisonStore::measurementSummary() const
{
    if (!m_measurement)
        return {};
    // The member of the same name would hide the free function without the qualifier.
    return fromStd(quorvane::measurementSummary(*m_measurement, toStd(m_measurementFileName)));
}

QString ComparisonStore::sampleParameters() const
{
    QStringList parts;
    if (m_measurement && m_measurement->hallFactor)
        parts.append(QStringLiteral("Hall factor ")
                     + generalNumberText(*m_measurement->hallFactor, 4));
    if (m_measurement && m_measurement->thickness)
        parts.append(QStringLiteral("thickness ")
                     + generalNumberText(*m_measurement->thickness * micrometresPerCentimetre, 4)
                     + QStringLiteral(" \u00b5m"));
    return parts.join(QStringLiteral(", "));
}

QStringList ComparisonStore::referenceNames() const
{
    QStringList names;
    for (const Reference &reference : m_references)
        names.append(reference.name);
    return names;
}

bool ComparisonStore::keepReference(const QString &name, std::span<const ResultRow> rows)
{
    if (int(m_references.size()) >= MostReferences)
        return false;
    auto keptRows = std::make_shared<std::vector<ResultRow>>();
    // Rounded up: 250,000 rows give 349,999 / 100,000 = 3, so rows 0, 3, 6 ... are kept, 83,334 in
    // all.
    const std::size_t stride
        = std::max<std::size_t>((rows.size() + MostReferenceRows - 1) / MostReferenceRows, 1);
    for (std::size_t row = 0; row < rows.size(); row += stride)
        keptRows->push_back(rows[row]);
    // The stride may step over the last row; it is added so that the curve reaches the end of the
    // run.
    if (!rows.empty() && keptRows->back().T != rows.back().T)
        keptRows->push_back(rows.back());
    m_references.push_back({name, std::move(keptRows)});
    emit referencesChanged();
    return true;
}

void ComparisonStore::clearReferences()
{
    m_references.clear();
    emit referencesChanged();
}

} // namespace quorvane
