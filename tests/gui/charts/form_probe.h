// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Looks at the window's charts by series name, so that expectations read like the series
// table ("inverseElectronLine", "carrierMarker") rather than list positions, and works the
// figures page's controls as a user does: found by accessible name, clicked.

#include "gui/main_window.h"
#include "gui/results/result_table.h"
#include "gui/window_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <utility>
#include <vector>

namespace quorvane::test {

// The series of the three charts that the charts name when they make them
// ("inverseElectronLine", "carrierMarker"), wherever they lie in their chart's list.
inline std::vector<std::pair<QString, ChartSeries *>> namedSeries(const MainWindow &form)
{
    std::vector<std::pair<QString, ChartSeries *>> named;
    for (Chart *chart : form.chartPanel().charts()) {
        for (int position = 0; position < chart->seriesCount(); ++position) {
            ChartSeries &series = chart->seriesAt(position);
            if (!series.id().isEmpty())
                named.emplace_back(series.id(), &series);
        }
    }
    return named;
}

inline QString seriesName(const MainWindow &form, const ChartSeries *series)
{
    for (const auto &[name, candidate] : namedSeries(form)) {
        if (candidate == series)
            return name;
    }
    return QStringLiteral("unknown");
}

// The series called `name`; a name not in the table stops the test program.
inline ChartSeries &series(const MainWindow &form, const QString &name)
{
    for (const auto &[candidateName, candidate] : namedSeries(form)) {
        if (candidateName == name)
            return *candidate;
    }
    qFatal("No series is called \"%s\"", qPrintable(name));
}

// Names of the active series of `chart`, sorted.
inline QStringList activeSeries(const MainWindow &form, const Chart *chart)
{
    QStringList names;
    for (int position = 0; position < chart->seriesCount(); ++position) {
        if (chart->seriesAt(position).isActive())
            names.append(seriesName(form, &chart->seriesAt(position)));
    }
    names.sort();
    return names;
}

inline QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The figures page's controls by their accessible names.
inline QCheckBox *checkBox(const MainWindow &form, const QString &name)
{
    return control<QCheckBox>(&form, name);
}

// "Scale Linear", "Scale Semilog", "Temperature Linear", "Temperature Inverse".
inline QRadioButton *radioButton(const MainWindow &form, const QString &name)
{
    return control<QRadioButton>(&form, name);
}

// The series of the electron line on the temperature axis in view, which holds the results,
// or on the other axis, which holds none.
inline ChartSeries &electronLineOnAxisInView(const MainWindow &form, bool inView = true)
{
    const bool linear = radioButton(form, QStringLiteral("Temperature Linear"))->isChecked();
    return series(form,
                  linear == inView ? QStringLiteral("linearElectronLine")
                                   : QStringLiteral("inverseElectronLine"));
}

inline QTabWidget *chartPages(const MainWindow &form)
{
    return control<QTabWidget>(&form, QStringLiteral("Figures"));
}

inline QWidget *pointerBox(const MainWindow &form)
{
    return control<QWidget>(&form, QStringLiteral("Pointer"));
}

// The pointer's step button with `caption` (">>", ">", "<" or "<<").
inline QPushButton *stepButton(const MainWindow &form, const QString &caption)
{
    const QString name = caption == QLatin1String(">>") ? QStringLiteral("Temperature max")
        : caption == QLatin1String(">") ? QStringLiteral("Temperature increase one step")
        : caption == QLatin1String("<") ? QStringLiteral("Temperature decrease one step")
                                        : QStringLiteral("Temperature minima");
    return control<QPushButton>(&form, name);
}

// The status line's message, where the pointer writes its read-out.
inline QString readOut(const MainWindow &form)
{
    return control<QLabel>(&form, QStringLiteral("Status message"))->text();
}

// Clicks `button` unless it already shows `checked`, as a user would. A disabled button
// would ignore the click, and the test would go on in the wrong state: that stops it.
inline void setChecked(QAbstractButton *button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    if (!button->isEnabled())
        qFatal("\"%s\" is disabled", qPrintable(button->text()));
    button->click();
}

// Shows chart page `index` (0 carrier, 1 Fermi, 2 band gap) by clicking its tab.
inline void showChartPage(const MainWindow &form, int index)
{
    QTabBar *tabs = chartPages(form)->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    if (chartPages(form)->currentIndex() != index)
        qFatal("The click did not show chart page %d", index);
}

// What a click on value `valueIndex` of series `name` reports, as the chart does once it has
// found the series under the mouse.
inline void clickPoint(const MainWindow &form, const QString &name, int valueIndex)
{
    for (Chart *chart : form.chartPanel().charts()) {
        for (int position = 0; position < chart->seriesCount(); ++position) {
            if (chart->seriesAt(position).id() == name) {
                emit chart->seriesClicked(position, valueIndex);
                return;
            }
        }
    }
    qFatal("No series is called \"%s\"", qPrintable(name));
}

// What a Run followed by a sweep of `rows` leaves: every series emptied and refilled, and
// the data table showing the rows.
inline void runSweep(MainWindow &form, const std::vector<ResultRow> &rows)
{
    form.chartPanel().startNewResults();
    showResults(form, rows);
}

} // namespace quorvane::test
