// SPDX-License-Identifier: GPL-3.0-or-later
// A doping sweep: its densities, its checks, and each of its rows against the independent path
// that defines it, a temperature run of that one temperature with the level's density typed as
// the point's density text. Then the sweep in blocks on threads, its stop, the level names and
// the Boltzmann validity sentence.

#include "core/conduction_type_texts.h"
#include "core/data_file_fixtures.h"
#include "core/data_file_run.h"
#include "core/doping_sweep.h"
#include "core/number_parse.h"
#include "core/physical_constants.h"
#include "test_helpers.h"
#include "testing/whole_run.h"

#include <QStringList>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

using namespace quorvane;
using namespace quorvane::test;

// These types are columns of the test tables, and QTest stores each cell as a QVariant, which
// needs them registered. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(quorvane::DataFileSettings)
Q_DECLARE_METATYPE(quorvane::DopingSweepTexts)
Q_DECLARE_METATYPE(quorvane::Statistics)

namespace {

// The allocations this thread makes while it counts them: what making a request costs, whatever
// the machine's speed.
thread_local bool countingAllocations = false;
// Being per thread, the counter needs no atomic and takes in nothing that other threads allocate
// meanwhile.
thread_local std::size_t allocationCount = 0;

} // namespace

// Replaces the global operator new for the whole test program, and the default array form calls it
// too. Nothing in here may allocate through new, or it would call itself. malloc(0) may return
// null without having failed, so a request for 0 bytes asks for 1; a null after that is a real
// failure and must be thrown as std::bad_alloc, never returned.
void *operator new(std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// The memory comes from malloc above, so both forms of delete have to be replaced along with new
// and hand it to free. Replacing only one side would pair malloc with the library's own release.
void operator delete(void *memory) noexcept
{
    std::free(memory);
}

// The compiler may call this sized form where it knows the size of the object; free needs no size,
// so it is dropped.
void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

// The temperatures stay those of siliconSettings. A doping sweep does not read them, and
// oneTemperatureRun overwrites all three.
DataFileSettings silicon(std::vector<ImpurityLevel> donors, std::vector<ImpurityLevel> acceptors,
                         Statistics statistics = Statistics::Boltzmann)
{
    DataFileSettings result = withImpurities(siliconSettings(), donors, acceptors);
    result.models.statistics = statistics;
    return result;
}

// The fields are passed on as typed, unchecked, so that bad texts can reach prepareDopingSweep.
// The index counts from 0: index 0 of the donors is the level named Nd1. levelChosen keeps its
// default, which passes the check for a chosen level.
DopingSweepTexts sweepOf(ImpurityKind kind, std::size_t index, const char *from, const char *to,
                         const char *perDecade, const char *temperature)
{
    DopingSweepTexts texts;
    texts.kind = kind;
    texts.index = index;
    texts.from = from;
    texts.to = to;
    texts.perDecade = perDecade;
    texts.temperature = temperature;
    return texts;
}

// Gives a reference into the settings passed in, so a caller can change a level in place; it holds
// only as long as those settings live.
std::vector<ImpurityLevel> &levelsOf(DataFileSettings &settings, ImpurityKind kind)
{
    return kind == ImpurityKind::Donor ? settings.donors : settings.acceptors;
}

// The same settings as typed under a decimal-comma locale.
DataFileSettings withDecimalComma(DataFileSettings settings)
{
    const auto comma = [](std::string &text) {
        std::replace(text.begin(), text.end(), '.', ',');
    };
    // The list holds pointers because a list of strings would hold copies and the commas would be
    // lost. The temperatures are left out: the sweep has its own, typed with a comma by the test
    // row itself. A text with no point, such as \"45\", stays as it is.
    for (std::string *text : {&settings.eg0, &settings.alphaE4, &settings.beta, &settings.mc,
                              &settings.mdeRatio, &settings.mdhRatio})
        comma(*text);
    for (auto *levels : {&settings.donors, &settings.acceptors}) {
        for (ImpurityLevel &level : *levels) {
            comma(level.energy);
            comma(level.density);
        }
    }
    return settings;
}

// The separator must be the one the texts of both the settings and the sweep were typed with. A
// refusal ends the program, since a helper that returns a value cannot fail a single test row.
DopingSweepRequest prepared(const DataFileSettings &settings, const DopingSweepTexts &sweep,
                            char separator = '.')
{
    auto request = prepareDopingSweep(settings, sweep, separator);
    if (const auto *failure = std::get_if<InputCheckFailure>(&request))
        qFatal("the sweep was refused: %s", failure->message.c_str());
    return std::move(std::get<DopingSweepRequest>(request));
}

// What a temperature run of the sweep's one temperature writes with the level's density typed
// as `densityText`: its one row and its conduction type, joined with '|'.
QString oneTemperatureRun(DataFileSettings settings, const DopingSweepTexts &sweep,
                          const std::string &densityText, char separator)
{
    // A start equal to the end gives one temperature, so the run has a single row. The settings
    // are a copy, and the caller's stay untouched for the next point.
    settings.startT = sweep.temperature;
    settings.endT = sweep.temperature;
    settings.stepT = "1";
    levelsOf(settings, sweep.kind)[sweep.index].density = densityText;
    const auto run = runDataFileSettings(settings, separator);
    if (const auto *failure = std::get_if<InputCheckFailure>(&run))
        qFatal("the one-temperature run was refused: %s", failure->message.c_str());
    // The cells and then the conduction type are joined in the same order as in sweepRow, and the
    // two must change together, as the test compares the finished strings.
    const DataFileContent &content = std::get<DataFileContent>(run);
    QStringList cells;
    for (const std::string &cell : content.resultRows.at(0))
        cells << QString::fromStdString(cell);
    cells << QString::fromStdString(content.type);
    // The row after the first must be the padding's: one temperature gave one row.
    if (!content.resultRows.at(1)[0].empty())
        qFatal("the one-temperature run gave more than one row");
    return cells.join(QLatin1Char('|'));
}

// Builds the counterpart of oneTemperatureRun from the sweep's side: the row's texts come from
// dopingRowTexts, and the conduction type is asked for this point, because it can change along the
// sweep as the swept density passes the other side's total.
QString sweepRow(const DopingSweepRequest &request, std::size_t point, const ResultRow &row,
                 char separator)
{
    QStringList cells;
    for (const std::string &cell : dopingRowTexts(request, point, row, separator))
        cells << QString::fromStdString(cell);
    cells << QString::fromStdString(conductionTypeTexts(dopingConductionType(request, point)).type);
    return cells.join(QLatin1Char('|'));
}

} // namespace

// The tests build on one another. densities checks the bare arithmetic of dopingPointCount and
// decadeDensity, rowEqualsOneTemperatureRun ties each point of a prepared request to a temperature
// run, and blocksEqualPointsOneByOne then needs only solveDopingPoint as its reference for
// sweepDoping. QTest runs each slot once for every row of the slot with the same name and _data at
// its end.
class TestDopingSweep : public QObject
{
    Q_OBJECT

private slots:
    void densities_data();
    void densities();
    void requestDoesNotGrowWithItsPoints_data();
    void requestDoesNotGrowWithItsPoints();
    void decadesAreExact_data();
    void decadesAreExact();
    void rowEqualsOneTemperatureRun_data();
    void rowEqualsOneTemperatureRun();
    void firstFailureWins_data();
    void firstFailureWins();
    void conversionErrorNamesTheText_data();
    void conversionErrorNamesTheText();
    void blocksEqualPointsOneByOne_data();
    void blocksEqualPointsOneByOne();
    void endsEarly_data();
    void endsEarly();
    void levelNames_data();
    void levelNames();
    void validityNamesDensities_data();
    void validityNamesDensities();
    void publishedModelsFollowEachDensity_data();
    void publishedModelsFollowEachDensity();
};

// A sweep has the whole steps between From and To, plus one for From itself. The last column is
// the density of the last point, which need not be To: from 1e15 to 9.99e15 at 1 per decade there
// is not one whole decade, so 1e15 is the only point.
void TestDopingSweep::densities_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("perDecade");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("last");

    // Six decades of 100 steps and the first point make 601.
    QTest::newRow("1e15 to 1e21 at 100") << 1e15 << 1e21 << 100 << 601 << 1e21;
    QTest::newRow("1e15 to 1e15 at 10") << 1e15 << 1e15 << 10 << 1 << 1e15;
    QTest::newRow("1e15 to 9.99e15 at 1") << 1e15 << 9.99e15 << 1 << 1 << 1e15;
    QTest::newRow("1e15 to 1e16 at 1000") << 1e15 << 1e16 << 1000 << 1001 << 1e16;
    // 10^0.2 * 1e15 is 1584893192461113.5, a little above its 15-digit text typed as To.
    QTest::newRow("1e15 to 1.58489319246111E15 at 10: the slack keeps the end")
        << 1e15 << 1.58489319246111e15 << 10 << 3 << 1584893192461113.5;
    // The same point against a To 7.0e-13 and 1.3e-12 of it below it.
    QTest::newRow("1e15 to 1.58489319246E15 at 10: within the slack")
        << 1e15 << 1.58489319246e15 << 10 << 3 << 1584893192461113.5;
    // Point 2 lies about 1.3e-12 of its value above this To, too far to be counted as reaching it,
    // so the sweep ends at point 1, which is 10^0.1 * 1e15.
    QTest::newRow("1e15 to 1.584893192459E15 at 10: beyond the slack")
        << 1e15 << 1.584893192459e15 << 10 << 2 << std::pow(10.0, 0.1) * 1e15;
    // Point 8 is 1e308; a point 9 would be 1e309, which a double cannot hold.
    QTest::newRow("1e300 to the largest double at 1: ends before infinity")
        << 1e300 << 1.7976931348623157e308 << 1 << 9 << 1e308;
    // No count of decades can start from 0, so there are no points, and the last column is not
    // read.
    QTest::newRow("from 0") << 0.0 << 1e16 << 10 << 0 << 0.0;
    // Far beyond 10^308, where a power of ten alone overflows a double: 7 * log10(1e292 / 3e-300)
    // is 4140.66, so k runs to 4140, and 3e-300 * 10^(4140 / 7) is 8.0480873858391779...E291.
    QTest::newRow("3e-300 to 1e292 at 7: beyond a double's powers of ten")
        << 3e-300 << 1e292 << 7 << 4141 << 8.048087385839178e291;
    // From -307 to 292 is 599 decades; 599 * 3 + 1 is 1798.
    QTest::newRow("1e-307 to 1e292 at 3: the widest sweep")
        << 1e-307 << 1e292 << 3 << 1798 << 1e292;
}

void TestDopingSweep::densities()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, perDecade);
    QFETCH(int, count);
    QFETCH(double, last);

    // This comes first because the loop below makes as many points as the table expects; if the
    // counts differ, QCOMPARE has already left the test.
    QCOMPARE(int(dopingPointCount(from, to, perDecade)), count);
    std::vector<double> densities;
    for (std::size_t k = 0; k < std::size_t(count); ++k)
        densities.push_back(decadeDensity(from, perDecade, k));
    // front() and back() of an empty vector are undefined, so a sweep without points ends here.
    if (count == 0)
        return;
    // Point 0 must be From to the last bit. The comparison is a plain == because QCOMPARE of
    // doubles lets a small relative difference pass.
    QVERIFY(densities.front() == from);
    QVERIFY2(densities.back() == last,
             qPrintable(describe(densities.back(), QString::number(last, 'g', 17))));
    // Each one that product, never a running one: here by whole decades and the rest of one in
    // long double, the double nearest it give or take the rounding of a tie.
    for (std::size_t k = 0; k < densities.size(); ++k) {
        // Both k / perDecade and k % perDecade are integer operations, so the whole decades carry
        // no rounding. At 7 per decade, k = 4140 gives 591 whole decades and 3 / 7 of one. 10^591
        // alone overflows a double, so the product is formed in long double.
        const long double exact = std::pow(10.0L, static_cast<long double>(k / perDecade))
            * std::pow(10.0L, static_cast<long double>(k % perDecade) / perDecade) * from;
        // The distance from this density to the next double above it, which scales the tolerance
        // to the size of each point over hundreds of decades.
        const double ulp = std::nextafter(densities[k], HUGE_VAL) - densities[k];
        QVERIFY2(std::fabs(densities[k] - exact) <= ulp,
                 qPrintable(QString::number(k) + QStringLiteral(": ")
                            + describe(densities[k], QString::number(double(exact), 'g', 17))));
    }
}

// The settings are the same in all three rows and only the number of points grows, from 7 over 100
// * 1000 + 1 = 100001 to 599 * 1000 + 1 = 599001, while the test holds them all to one fixed
// limit.
void TestDopingSweep::requestDoesNotGrowWithItsPoints_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<DopingSweepTexts>("sweep");
    QTest::addColumn<int>("points");

    const DataFileSettings donorAndAcceptor
        = silicon({level("P", "45", "1E16")}, {level("B", "45", "1E16")});
    QTest::newRow("Nd1 1e14..1e20 at 1")
        << donorAndAcceptor << sweepOf(ImpurityKind::Donor, 0, "1e14", "1e20", "1", "300") << 7;
    QTest::newRow("Nd1 1..1e100 at 1000")
        << donorAndAcceptor << sweepOf(ImpurityKind::Donor, 0, "1", "1e100", "1000", "300")
        << 100001;
    QTest::newRow("Na1 1e-307..1e292 at 1000")
        << donorAndAcceptor << sweepOf(ImpurityKind::Acceptor, 0, "1e-307", "1e292", "1000", "300")
        << 599001;
}

// The window makes the request on its GUI thread, so making it must not visit every point (a
// text, a read-back, a conduction type each): a few allocations at most, however many points.
void TestDopingSweep::requestDoesNotGrowWithItsPoints()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(DopingSweepTexts, sweep);
    QFETCH(int, points);

    // Counting is on for this one call alone. QFETCH before it and the checks after it allocate
    // too, so the flag has to be cleared before anything else is done with the result.
    allocationCount = 0;
    countingAllocations = true;
    auto prepared = prepareDopingSweep(settings, sweep);
    countingAllocations = false;
    QVERIFY(std::holds_alternative<DopingSweepRequest>(prepared));
    // The right number of points shows that the low cost was not reached by preparing a smaller
    // sweep.
    QCOMPARE(int(std::get<DopingSweepRequest>(prepared).pointCount), points);
    // The settings' texts, the solver's inputs and a few dozen classifications.
    QVERIFY2(allocationCount < 2000, qPrintable(QString::number(allocationCount)));
}

// The ends are whole exponents, so the test can make the texts and count the points in integer
// arithmetic, free of any rounding of its own.
void TestDopingSweep::decadesAreExact_data()
{
    QTest::addColumn<int>("fromExponent");
    QTest::addColumn<int>("toExponent");
    QTest::addColumn<int>("perDecade");

    QTest::newRow("1e14 to 1e20 at 100") << 14 << 20 << 100;
    QTest::newRow("1e-10 to 1e292 at 1") << -10 << 292 << 1;
    QTest::newRow("1e-300 to 1e292 at 1") << -300 << 292 << 1;
    QTest::newRow("1e-300 to 1e292 at 1000") << -300 << 292 << 1000;
    QTest::newRow("1e-307 to 1e-290 at 1000") << -307 << -290 << 1000;
}

// Counted by decades: a sweep from one power of ten to another has perDecade points a decade
// and the To itself, and each decade's point, as its text reads, is the double that the
// decade's own text reads as.
void TestDopingSweep::decadesAreExact()
{
    QFETCH(int, fromExponent);
    QFETCH(int, toExponent);
    QFETCH(int, perDecade);
    const auto decadeText = [](int exponent) {
        return "1e" + std::to_string(exponent);
    };

    // The strings behind c_str() are temporaries that live to the end of this whole expression,
    // and sweepOf copies their characters into string fields before that.
    const DopingSweepRequest request = prepared(
        silicon({level("P", "45", "1E16")}, {}),
        sweepOf(ImpurityKind::Donor, 0, decadeText(fromExponent).c_str(),
                decadeText(toExponent).c_str(), std::to_string(perDecade).c_str(), "300"));
    // Exact, with no slack to hide in: from 1e14 to 1e20 at 100 it is 6 * 100 + 1 = 601, so a To
    // that rounding pushed just out of reach would show as one point too few.
    QCOMPARE(request.pointCount, std::size_t(toExponent - fromExponent) * perDecade + 1);
    for (int exponent = fromExponent; exponent <= toExponent; ++exponent) {
        // The index at which a decade begins: in the sweep from 1e14 at 100 per decade, 1e15 is
        // point 100 and 1e20 is point 600.
        const std::size_t point = std::size_t(exponent - fromExponent) * perDecade;
        // Compared with == on purpose. A density one bit away from the typed 1e16 would already
        // break the equality of donor and acceptor totals that decides whether a point is
        // intrinsic.
        QVERIFY2(dopingDensity(request, point) == parseNumber(decadeText(exponent)),
                 qPrintable(QString::fromStdString(dopingDensityText(request, point))
                            + QStringLiteral(" for 1e") + QString::number(exponent)));
    }
}

void TestDopingSweep::rowEqualsOneTemperatureRun_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<DopingSweepTexts>("sweep");
    QTest::addColumn<char>("separator");
    QTest::addColumn<int>("points");
    // The points whose donor and acceptor totals are equal, [intrinsicFirst, intrinsicEnd).
    QTest::addColumn<int>("intrinsicFirst");
    // The range is half open, so 0 and 0 stand for a sweep in which no point has equal totals.
    QTest::addColumn<int>("intrinsicEnd");

    const std::vector<ImpurityLevel> donor = {level("P", "45", "1E16")};
    const std::vector<ImpurityLevel> acceptor = {level("B", "45", "1E10")};
    for (const Statistics statistics : {Statistics::Boltzmann, Statistics::FermiDirac}) {
        const QByteArray name = statistics == Statistics::Boltzmann ? "Boltzmann" : "Fermi-Dirac";
        // Sweeping the donor from 1e12 up keeps it above the 1E10 of the acceptor throughout, so
        // no point is intrinsic; sweeping the acceptor instead crosses the donor's 1E16. Nine
        // decades at 7 make 64 points in both.
        const DataFileSettings pAndB = silicon(donor, acceptor, statistics);
        QTest::newRow(name + " Nd1 1e12..1e21 at 7 per decade 300K")
            << pAndB << sweepOf(ImpurityKind::Donor, 0, "1e12", "1e21", "7", "300") << '.' << 64
            << 0 << 0;
        // Point 28 is 10^4 * 1e12 = 1e16, the donors' total.
        // Point 28 is 10^4 * 1e12 = 1e16, the donors' total.
        QTest::newRow(name + " Na1 1e12..1e21 at 7 per decade 300K")
            << pAndB << sweepOf(ImpurityKind::Acceptor, 0, "1e12", "1e21", "7", "300") << '.' << 64
            << 28 << 29;
        // Point 10 is 10 * 1e15 = 1e16 exactly, the acceptors' total: its T is written with 15
        // digits, as an intrinsic run writes it, the others with 10.
        const DataFileSettings equalAt1e16
            = silicon({level("P", "45", "1E15")}, {level("B", "45", "1E16")}, statistics);
        QTest::newRow(name + " Nd1 1e15..1e17 at 10 across Na = 1e16 300.123456789012K")
            << equalAt1e16
            << sweepOf(ImpurityKind::Donor, 0, "1e15", "1e17", "10", "300.123456789012") << '.'
            << 21 << 10 << 11;
        // Beside 1e16 cm^-3 (1e22 m^-3, whose doubles lie 2^21 apart) a swept density up to
        // 2^20 m^-3 leaves the donors' total where it was: the totals are equal from the first
        // point, 1e-10 cm^-3, to 1 cm^-3, point 10; from 10 cm^-3 on the donors are more.
        const DataFileSettings sweptBesideEqual
            = silicon({level("P", "45", "1E16"), level("As", "54", "1"), level("Sb", "39", "1E-3")},
                      {level("B", "45", "1E16")}, statistics);
        // Index 1 is the As level, whose typed density of 1 is replaced by each point's. The Sb
        // level's 1E-3 is also far too small to move the total beside 1E16, so whether the totals
        // are equal depends on the swept level alone.
        QTest::newRow(name + " Nd2 of three 1e-10..1e10 at 1 beside equal totals 300.123456789012K")
            << sweptBesideEqual
            << sweepOf(ImpurityKind::Donor, 1, "1e-10", "1e10", "1", "300.123456789012") << '.'
            << 21 << 0 << 11;
        // The second acceptor is swept while the first keeps its 1E15, so the level index must
        // reach the right row. log10(3e18 / 1.5e14) is 4.30, times 3 is 12.9, so 12 whole steps
        // and 13 points. The acceptors pass 1E16 between two points without being equal to it at
        // either.
        QTest::newRow(name + " Na2 of two 1.5e14..3e18 at 3 per decade 77K decimal comma")
            << withDecimalComma(silicon(
                   donor, {level("B", "45", "1E15"), level("Ga", "65", "2.5E15")}, statistics))
            << sweepOf(ImpurityKind::Acceptor, 1, "1,5e14", "3e18", "3", "77,5") << ',' << 13 << 0
            << 0;
    }
}

// Every point against a temperature run of its own, its conduction type included.
void TestDopingSweep::rowEqualsOneTemperatureRun()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(DopingSweepTexts, sweep);
    QFETCH(char, separator);
    QFETCH(int, points);
    QFETCH(int, intrinsicFirst);
    QFETCH(int, intrinsicEnd);

    const DopingSweepRequest request = prepared(settings, sweep, separator);
    QCOMPARE(int(request.pointCount), points);
    // The request keeps the settings as typed, the swept level's own density text included; the
    // points' densities do not overwrite it.
    QCOMPARE(request.texts, settings);
    for (std::size_t k = 0; k < request.pointCount; ++k) {
        // This text is the link between the two paths: the sweep solves the number it reads back
        // as, and the reference run gets it as its typed density. Were the sweep to solve the
        // unrounded product instead, the two could differ in the last digits.
        const std::string densityText = dopingDensityText(request, k, separator);
        // Exactly: QCOMPARE of doubles forgives a few ulps.
        QVERIFY(dopingDensity(request, k) == parseNumber(densityText, separator));
        const ResultRow row = solveDopingPoint(request, k);
        QCOMPARE(sweepRow(request, k, row, separator),
                 oneTemperatureRun(settings, sweep, densityText, separator));
        // The comparison of strings above already includes the type, but it would pass if both
        // paths were wrong alike; the table's range was worked out by hand.
        QCOMPARE(dopingConductionType(request, k) == ConductionType::Intrinsic,
                 int(k) >= intrinsicFirst && int(k) < intrinsicEnd);
    }
}

void TestDopingSweep::firstFailureWins_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<DopingSweepTexts>("sweep");
    QTest::addColumn<QString>("message"); // empty: every check passes
    QTest::addColumn<bool>("ticksAdvancedMode");

    const DataFileSettings valid = silicon({level("P", "45", "1E16")}, {});
    const DopingSweepTexts good = sweepOf(ImpurityKind::Donor, 0, "1e15", "1e19", "10", "300");
    // Takes a pointer to a text field and changes that field alone in a copy of the good sweep, so
    // a failure can only come from the one text that the row names.
    const auto with = [&](std::string DopingSweepTexts::*field, const char *text) {
        DopingSweepTexts texts = good;
        texts.*field = text;
        return texts;
    };
    const QString from = "Please input a positive number of From density";
    const QString to = "Please input a positive number of To density";
    const QString perDecade = "Please input a whole number of points per decade from 1 to 1000";
    const QString temperature = "Please input a positive number of temperature";

    QTest::newRow("all valid") << valid << good << "" << false;
    // All other fields stay valid here, so the message can only be due to the flag.
    DopingSweepTexts noLevel = good;
    noLevel.levelChosen = false;
    QTest::newRow("no level chosen")
        << valid << noLevel << "Please choose the donor or acceptor level to sweep" << false;
    // The index counts from 0 but the message from 1, so index 1 is Nd2. The three rows on missing
    // levels cover the three wordings of the table's size: 1 row, 2 rows and empty.
    DopingSweepTexts secondDonor = good;
    secondDonor.index = 1;
    QTest::newRow("Nd2 of one donor")
        << valid << secondDonor << "There is no level Nd2 to sweep: the donor table has 1 row"
        << false;
    QTest::newRow("Nd3 of two donors")
        << silicon({level("P", "45", "1E16"), level("As", "54", "1E15")}, {})
        << sweepOf(ImpurityKind::Donor, 2, "1e15", "1e19", "10", "300")
        << "There is no level Nd3 to sweep: the donor table has 2 rows" << false;
    QTest::newRow("Na1 of no acceptor")
        << valid << sweepOf(ImpurityKind::Acceptor, 0, "1e15", "1e19", "10", "300")
        << "There is no level Na1 to sweep: the acceptor table is empty" << false;
    QTest::newRow("from empty") << valid << with(&DopingSweepTexts::from, "") << from << false;
    QTest::newRow("from 0") << valid << with(&DopingSweepTexts::from, "0") << from << false;
    QTest::newRow("from -1e15") << valid << with(&DopingSweepTexts::from, "-1e15") << from << false;
    QTest::newRow("to empty") << valid << with(&DopingSweepTexts::to, "") << to << false;
    QTest::newRow("to 0") << valid << with(&DopingSweepTexts::to, "0") << to << false;
    // The range is checked after the sign: 0 and -1e15 get the message about a positive number,
    // while a positive text outside the range gets this one.
    const QString fromRange = "Please input a From density from 1E-307 to 1E292 cm^-3";
    const QString toRange = "Please input a To density from 1E-307 to 1E292 cm^-3";
    const auto between = [&](const char *fromText, const char *toText) {
        DopingSweepTexts texts = good;
        texts.from = fromText;
        texts.to = toText;
        return texts;
    };
    QTest::newRow("from 1e-307, the smallest")
        << valid << between("1e-307", "1e-300") << "" << false;
    QTest::newRow("from 9.99999999999999e-308")
        << valid << between("9.99999999999999e-308", "1e-300") << fromRange << false;
    // This number is below the smallest normal double but still above 0 and still converted, so it
    // must fail by the range and not as a text that is no positive number.
    QTest::newRow("from 1e-320, not normal")
        << valid << between("1e-320", "1e15") << fromRange << false;
    QTest::newRow("from and to 1e292, the largest")
        << valid << between("1e292", "1e292") << "" << false;
    QTest::newRow("from 1.00000000000001e292")
        << valid << between("1.00000000000001e292", "1e300") << fromRange << false;
    QTest::newRow("from and to the largest double")
        << valid << between("1.7976931348623157e308", "1.7976931348623157e308") << fromRange
        << false;
    QTest::newRow("to 1.00000000000001e292")
        << valid << between("1e-10", "1.00000000000001e292") << toRange << false;
    QTest::newRow("to 1e300") << valid << between("1e-10", "1e300") << toRange << false;
    // This To is both out of range and below From. The range message shows that each end is
    // checked by itself before their order is.
    QTest::newRow("to 1e-308 below from 1e15")
        << valid << between("1e15", "1e-308") << toRange << false;
    QTest::newRow("to below from") << valid << with(&DopingSweepTexts::to, "9.9e14")
                                   << "Please input low density to high density" << false;
    // Equal ends are a valid sweep of one point; only a To below From is refused.
    QTest::newRow("to equal to from")
        << valid << with(&DopingSweepTexts::to, "1e15") << "" << false;
    QTest::newRow("per decade empty")
        << valid << with(&DopingSweepTexts::perDecade, "") << perDecade << false;
    QTest::newRow("per decade 0") << valid << with(&DopingSweepTexts::perDecade, "0") << perDecade
                                  << false;
    QTest::newRow("per decade -10")
        << valid << with(&DopingSweepTexts::perDecade, "-10") << perDecade << false;
    QTest::newRow("per decade 2.5")
        << valid << with(&DopingSweepTexts::perDecade, "2.5") << perDecade << false;
    QTest::newRow("per decade 1001")
        << valid << with(&DopingSweepTexts::perDecade, "1001") << perDecade << false;
    QTest::newRow("per decade 1000")
        << valid << with(&DopingSweepTexts::perDecade, "1000") << "" << false;
    // The text is read as a number and then checked to be whole, so other spellings of 10 pass,
    // while 2.5 fails.
    QTest::newRow("per decade 1e1")
        << valid << with(&DopingSweepTexts::perDecade, "1e1") << "" << false;
    // Not a number at all: the field's own message names it.
    QTest::newRow("from letters") << valid << with(&DopingSweepTexts::from, "abc") << from << false;
    QTest::newRow("to trailing letter")
        << valid << with(&DopingSweepTexts::to, "1e19x") << to << false;
    // A text whose value no double can hold gets the same message as letters do, not the range
    // message that 1e300 gets.
    QTest::newRow("to beyond a double")
        << valid << with(&DopingSweepTexts::to, "1e400") << to << false;
    QTest::newRow("per decade letters")
        << valid << with(&DopingSweepTexts::perDecade, "ten") << perDecade << false;
    // firstFailureWins passes no separator, so the default point applies and the comma makes the
    // text unreadable instead of being skipped.
    QTest::newRow("temperature decimal comma under a point")
        << valid << with(&DopingSweepTexts::temperature, "300,5") << temperature << false;
    QTest::newRow("temperature empty")
        << valid << with(&DopingSweepTexts::temperature, "") << temperature << false;
    QTest::newRow("temperature 0")
        << valid << with(&DopingSweepTexts::temperature, "0") << temperature << false;

    // Failures in the band settings set ticksAdvancedMode, while those in the sweep's own fields
    // leave it false, so the table expects both values.
    DataFileSettings noEg0 = valid;
    noEg0.eg0 = "";
    QTest::newRow("Eg0 empty") << noEg0 << good << "Please input the number of Eg(0)" << true;
    DataFileSettings zeroMass = valid;
    zeroMass.mdhRatio = "0";
    QTest::newRow("mdh 0") << zeroMass << good << "Please input the number of mdh/m0" << true;
    // Both texts are bad, and the one reported shows the order: the sweep's fields are checked
    // before the settings are.
    QTest::newRow("from and Eg0 bad, from reported first")
        << noEg0 << with(&DopingSweepTexts::from, "0") << from << false;

    // The settings' temperatures belong to temperature runs, and the swept level's density is
    // replaced by every point's.
    DataFileSettings noTemperatures = valid;
    // Each of these three texts is unusable in a different way, empty, negative and not a number,
    // so reading any one of them as a temperature would show.
    noTemperatures.startT = "";
    noTemperatures.endT = "-1";
    noTemperatures.stepT = "x";
    QTest::newRow("settings temperatures not read") << noTemperatures << good << "" << false;
    QTest::newRow("swept density text not read")
        << silicon({level("P", "45", "")}, {}) << good << "" << false;
}

void TestDopingSweep::firstFailureWins()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(DopingSweepTexts, sweep);
    QFETCH(QString, message);
    QFETCH(bool, ticksAdvancedMode);

    const auto request = prepareDopingSweep(settings, sweep);
    const auto *failure = std::get_if<InputCheckFailure>(&request);
    if (message.isEmpty()) {
        // On failure the pointer is not null and the refusal's own message is printed; the
        // condition guards the access when there is none.
        QVERIFY2(!failure, failure ? failure->message.c_str() : "");
        QCOMPARE(std::get<DopingSweepRequest>(request).texts, settings);
        return;
    }
    QVERIFY(failure);
    QCOMPARE(QString::fromStdString(failure->message), message);
    QCOMPARE(failure->ticksAdvancedMode, ticksAdvancedMode);
}

// A number in the impurity table that cannot be read is not returned as an InputCheckFailure but
// thrown as a ConversionError that carries the text. Callers of prepareDopingSweep therefore have
// two kinds of refusal to handle.
void TestDopingSweep::conversionErrorNamesTheText_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<DopingSweepTexts>("sweep");
    QTest::addColumn<QString>("badText");

    const DataFileSettings valid = silicon({level("P", "45", "1E16")}, {level("B", "45", "1E15")});
    const DopingSweepTexts good = sweepOf(ImpurityKind::Donor, 0, "1e15", "1e19", "10", "300");
    const auto with = [&](std::string DopingSweepTexts::*field, const char *text) {
        DopingSweepTexts texts = good;
        texts.*field = text;
        return texts;
    };
    // The sweep is of the donor, so the acceptor's density is still read. This is the counterpart
    // of the swept density, which is not read at all.
    DataFileSettings badAcceptor = valid;
    badAcceptor.acceptors[0].density = "1E15x";
    QTest::newRow("the other level's density") << badAcceptor << good << "1E15x";
    // Only the density of the swept level is replaced by the points'; its energy is used for every
    // one of them and must still convert.
    DataFileSettings badEnergy = valid;
    badEnergy.donors[0].energy = "45 meV";
    QTest::newRow("the swept level's energy") << badEnergy << good << "45 meV";
}

void TestDopingSweep::conversionErrorNamesTheText()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(DopingSweepTexts, sweep);
    QFETCH(QString, badText);
    try {
        // The result is dropped because only the exception matters; QFAIL is reached only if
        // nothing was thrown.
        prepareDopingSweep(settings, sweep);
        QFAIL("no conversion error");
    } catch (const ConversionError &error) {
        QCOMPARE(QString::fromStdString(error.text()), badText);
    }
}

// The 601 points fall differently in each row: one short block, 601 blocks of 1, two of 257 with
// 87 left over, and two of 300 with a single point left over.
void TestDopingSweep::blocksEqualPointsOneByOne_data()
{
    QTest::addColumn<Statistics>("statistics");
    QTest::addColumn<int>("blockRows");
    QTest::addColumn<int>("threads");

    QTest::newRow("Boltzmann one block") << Statistics::Boltzmann << 4096 << 0;
    QTest::newRow("Boltzmann blocks of 1") << Statistics::Boltzmann << 1 << 1;
    QTest::newRow("Boltzmann blocks of 257 on 3 threads") << Statistics::Boltzmann << 257 << 3;
    QTest::newRow("Fermi-Dirac blocks of 300 on 2 threads") << Statistics::FermiDirac << 300 << 2;
}

// 601 points handed on in order, each block whole and only the last one short, the rows those
// of the points solved one after the other, and each point's read-back density given when asked.
void TestDopingSweep::blocksEqualPointsOneByOne()
{
    QFETCH(Statistics, statistics);
    QFETCH(int, blockRows);
    QFETCH(int, threads);

    const DopingSweepRequest request
        = prepared(silicon({level("P", "45", "1E16")}, {level("B", "45", "1E15")}, statistics),
                   sweepOf(ImpurityKind::Donor, 0, "1e15", "1e21", "100", "300"));
    std::vector<ResultRow> handedOn;
    bool shortBlockSeen = false;
    bool inOrder = true;
    // Each block must start at the number of rows received so far, which rules out a gap, a repeat
    // and a swap at once. The consumer notes a broken rule and goes on, so that the fault is
    // reported as one of order and not as a sweep that ended early.
    const auto consume = [&](std::size_t firstPoint, std::span<const ResultRow> block) {
        inOrder = inOrder && firstPoint == handedOn.size() && !block.empty()
            && block.size() <= std::size_t(blockRows) && !shortBlockSeen;
        shortBlockSeen = block.size() < std::size_t(blockRows);
        handedOn.insert(handedOn.end(), block.begin(), block.end());
        return true;
    };
    const std::atomic<bool> never = false;
    // The caller provides the room, one element a point. It starts as 0, which no point's density
    // can be as From must be positive, so an element left unwritten fails the comparison below.
    std::vector<double> densities(request.pointCount, 0.0);
    const DopingSweepSummary summary = sweepDoping(request, consume, never, std::size_t(blockRows),
                                                   unsigned(threads), densities);
    QVERIFY(inOrder);
    QCOMPARE(summary.rowCount, std::size_t(601));
    QCOMPARE(handedOn.size(), std::size_t(601));
    for (std::size_t k = 0; k < handedOn.size(); ++k) {
        // Solved again on this thread, alone. The results are compared with == because neither the
        // block size nor the number of threads may change even the last bit.
        const ResultRow alone = solveDopingPoint(request, k);
        QVERIFY(densities[k] == dopingDensity(request, k));
        QVERIFY(handedOn[k].n == alone.n);
        QVERIFY(handedOn[k].p == alone.p);
        QVERIFY(handedOn[k].Ef == alone.Ef);
        QVERIFY(handedOn[k].Eg == alone.Eg);
        QVERIFY(handedOn[k].T == 300.0);
    }
}

namespace {

enum class EarlyEnd { ConsumerRefuses, StopSetByConsumer, StopSetBefore };

} // namespace

// Has to follow the enum and come before the addColumn and QFETCH that use it.
Q_DECLARE_METATYPE(EarlyEnd)

void TestDopingSweep::endsEarly_data()
{
    QTest::addColumn<EarlyEnd>("end");
    QTest::addColumn<int>("expectedCalls");
    QTest::addColumn<int>("expectedRows");

    // 16 is the block size that endsEarly passes. The block on offer counts in the total even when
    // it is refused or the stop is set during it.
    QTest::newRow("consumer refuses the first block") << EarlyEnd::ConsumerRefuses << 1 << 16;
    QTest::newRow("stop set while the first block is handed on")
        << EarlyEnd::StopSetByConsumer << 1 << 16;
    QTest::newRow("stop set before the sweep") << EarlyEnd::StopSetBefore << 0 << 0;
}

void TestDopingSweep::endsEarly()
{
    QFETCH(EarlyEnd, end);
    QFETCH(int, expectedCalls);
    QFETCH(int, expectedRows);

    // Eight decades at 10 make 81 points, well over one block of 16, so a sweep that ignored the
    // refusal or the stop would show in both the calls and the rows.
    const DopingSweepRequest request
        = prepared(silicon({level("P", "45", "1E16")}, {}),
                   sweepOf(ImpurityKind::Donor, 0, "1e12", "1e20", "10", "300"));
    std::atomic<bool> stop = end == EarlyEnd::StopSetBefore;
    int calls = 0;
    const auto consume = [&](std::size_t, std::span<const ResultRow>) {
        ++calls;
        // Sets the flag from within the callback but still returns true, so that the end can only
        // come from the flag and not from the return value.
        if (end == EarlyEnd::StopSetByConsumer)
            stop = true;
        return end != EarlyEnd::ConsumerRefuses;
    };
    const std::size_t count = sweepDoping(request, consume, stop, 16, 2).rowCount;
    QCOMPARE(calls, expectedCalls);
    QCOMPARE(count, std::size_t(expectedRows));
}

// The names count from 1 and the index from 0, so Nd12 is index 11. For the invalid names the
// donor and index columns are placeholders that are never compared.
void TestDopingSweep::levelNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("donor");
    QTest::addColumn<int>("index");

    QTest::newRow("Nd1") << "Nd1" << true << true << 0;
    QTest::newRow("Na1") << "Na1" << true << false << 0;
    QTest::newRow("Nd12") << "Nd12" << true << true << 11;
    QTest::newRow("Nd0") << "Nd0" << false << false << 0;
    // A leading zero is refused, which leaves each level with exactly one name; otherwise Nd01 and
    // Nd1 would both mean index 0 and the way back to the name would not be unique.
    QTest::newRow("Nd01") << "Nd01" << false << false << 0;
    QTest::newRow("Nd") << "Nd" << false << false << 0;
    QTest::newRow("nd1") << "nd1" << false << false << 0;
    QTest::newRow("Nx1") << "Nx1" << false << false << 0;
    QTest::newRow("Nd1a") << "Nd1a" << false << false << 0;
    QTest::newRow("Nd+1") << "Nd+1" << false << false << 0;
    QTest::newRow("Nd-1") << "Nd-1" << false << false << 0;
    QTest::newRow("Nd 1") << "Nd 1" << false << false << 0;
    // Too many digits for the index type must be refused and not wrap round to some small index
    // that exists.
    QTest::newRow("Nd beyond size_t") << "Nd99999999999999999999999" << false << false << 0;
}

void TestDopingSweep::levelNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QFETCH(bool, donor);
    QFETCH(int, index);

    const std::optional<SweptLevel> level = parseSweptLevelName(name.toStdString());
    QCOMPARE(level.has_value(), valid);
    // An empty optional must not be dereferenced, so an invalid name ends here.
    if (!valid)
        return;
    QCOMPARE(level->kind, donor ? ImpurityKind::Donor : ImpurityKind::Acceptor);
    QCOMPARE(level->index, std::size_t(index));
    // The name is made again from the parsed parts, so a change to one of the two functions
    // without the other fails here.
    QCOMPARE(QString::fromStdString(sweptLevelName(level->kind, level->index)), name);
}

void TestDopingSweep::validityNamesDensities_data()
{
    QTest::addColumn<Statistics>("statistics");
    QTest::addColumn<QString>("message");

    // At 1 per decade from 1e14 the points 5, 6 and 7 are 1E19, 1E20 and 1E21. They are
    // neighbours, so they appear as one span and not as three densities.
    QTest::newRow("Boltzmann")
        << Statistics::Boltzmann
        << QStringLiteral(
               "Boltzmann statistics is not valid for Nd1 = 1E19–1E21 cm^-3 (Fermi level "
               "within 3 kT of a band edge)");
    QTest::newRow("Fermi-Dirac") << Statistics::FermiDirac << QString();
}

// The rows outside Boltzmann validity are those whose one-temperature run says so, and the
// sentence names their densities. Si at 300 K: Nc is 2.9e19 cm^-3, so from about 1e19 cm^-3
// donors the Fermi level comes within 3 kT of Ec.
void TestDopingSweep::validityNamesDensities()
{
    QFETCH(Statistics, statistics);
    QFETCH(QString, message);

    const DataFileSettings settings = silicon({level("P", "45", "1E16")}, {}, statistics);
    const DopingSweepTexts sweep = sweepOf(ImpurityKind::Donor, 0, "1e14", "1e21", "1", "300");
    const DopingSweepRequest request = prepared(settings, sweep);
    const std::atomic<bool> never = false;
    // Blocks of 3 hold points 0 to 2, 3 to 5, and 6 and 7, so the invalid points 5 to 7 lie across
    // a block's edge. The single span in the message therefore also needs the ranges of
    // neighbouring blocks to be joined. The consumer takes the rows and drops them, since only the
    // summary is used.
    const DopingSweepSummary summary = sweepDoping(
        request, [](std::size_t, std::span<const ResultRow>) { return true; }, never, 3, 2);
    QCOMPARE(
        QString::fromStdString(dopingValidityMessage(request, summary.outsideBoltzmannValidity)),
        message);

    // Each point is checked against a run of its own, so a range that is one point too long or too
    // short is found even if the sentence reads well.
    for (std::size_t k = 0; k < request.pointCount; ++k) {
        DataFileSettings single = settings;
        single.startT = single.endT = sweep.temperature;
        single.donors[0].density = dopingDensityText(request, k);
        auto run = DataFileRun::prepare(single);
        const auto oneRun
            = std::get<DataFileRun>(run).sweep([](std::span<const ResultTexts>) { return true; });
        // A RowRange includes both its first and its last row, hence the <= on both sides.
        const bool outside = std::any_of(
            summary.outsideBoltzmannValidity.begin(), summary.outsideBoltzmannValidity.end(),
            [&](const RowRange &range) { return range.first <= k && k <= range.last; });
        // The run has a single row, so any range in its summary must be that row.
        QCOMPARE(outside, !oneRun.outsideBoltzmannValidity.empty());
    }
}

// The model goes through the table as an int, because NarrowingModel is not registered as a
// metatype here; the test casts it back.
void TestDopingSweep::publishedModelsFollowEachDensity_data()
{
    QTest::addColumn<int>("narrowing");

    QTest::newRow("Altermatt 2006 without narrowing") << int(NarrowingModel::None);
    QTest::newRow("Altermatt 2006 with Slotboom 1976") << int(NarrowingModel::Slotboom1976);
    QTest::newRow("Altermatt 2006 with Klaassen 1992") << int(NarrowingModel::Klaassen1992);
}

// A phosphorus level swept at 300 K under Altermatt et al.'s ionization and Green's
// parametrised states: each point's level lies at E0 / (1 + (N / 3e18)^2) with a neutral
// population b = 1 / (1 + (N / 6e18)^2.3) of its own density, the gap narrowed by that density
// (the only one), against neutrality solved here by bisection in long double from the papers'
// formulas typed again.
void TestDopingSweep::publishedModelsFollowEachDensity()
{
    using namespace PhysicalConstants;
    QFETCH(int, narrowing);

    // The 45.5 meV typed here is the same energy as the 45.5e-3 eV in the reference formula below,
    // and the two must be changed together. With no acceptors the neutrality has a single ionized
    // term.
    DataFileSettings settings = silicon({level("P", "45.5", "1E16")}, {});
    settings.models.densityOfStates = DensityOfStatesModel::Green1990Parametrised;
    settings.models.ionization = IonizationModel::Altermatt2006;
    settings.models.narrowing = NarrowingModel(narrowing);
    const DopingSweepRequest request
        = prepared(settings, sweepOf(ImpurityKind::Donor, 0, "1e15", "1e19", "2", "300"));
    QCOMPARE(request.pointCount, std::size_t(9));

    const long double T = 300;
    // In eV, like all the energies below. A loop variable named k would hide the constant used
    // here, and the loop over the points calls its own point.
    const long double kT = static_cast<long double>(k) * T / q; // eV
    const long double Nc = 2.86e19L;
    const long double Nv = 3.10e19L;
    // At 300 K this is 1.17 - 42.57 / 936, about 1.1245 eV.
    const long double gap = 1.17L - 4.73e-4L * T * T / (T + 636);
    std::vector<ResultRow> rows;
    const std::atomic<bool> never = false;
    sweepDoping(
        request,
        [&](std::size_t, std::span<const ResultRow> block) {
            rows.insert(rows.end(), block.begin(), block.end());
            return true;
        },
        never);
    QCOMPARE(rows.size(), request.pointCount);
    for (std::size_t point = 0; point < rows.size(); ++point) {
        // The rows were gathered in the order of the points, so rows[point] belongs to this
        // density.
        const long double N = decadeDensity(request.from, request.perDecade, point);
        long double narrowed = 0;
        // At N = 1e17 under Slotboom1976 the logarithm is 0 and the narrowing is 9e-3 * sqrt(0.5),
        // about 6.4 meV. The 0.5 under the root keeps the sum positive for light doping too, where
        // the logarithm is negative.
        if (narrowing != int(NarrowingModel::None)) {
            const bool slotboom = narrowing == int(NarrowingModel::Slotboom1976);
            const long double V1 = slotboom ? 9e-3L : 6.92e-3L;
            const long double logarithm = std::log(N / (slotboom ? 1e17L : 1.3e17L));
            narrowed = V1 * (logarithm + std::sqrt(logarithm * logarithm + 0.5L));
        }
        const long double Ec = gap - narrowed;
        // Energies are measured from the valence band edge, which is 0, so the conduction band
        // edge equals the narrowed gap. At N = 1e19 the divisor is 1 + 11.1, and the level lies
        // only about 3.8 meV below that edge.
        const long double Ed = Ec - 45.5e-3L / (1 + std::pow(N / 3e18L, 2));
        // At N = 1e19 this is 1 / (1 + 3.24), about 0.24. Only this share of the level can be
        // neutral, so at least 0.76 of it stays charged wherever the Fermi level lies, which is
        // why the check after the loop can ask for more than 0.7.
        const long double b = 1 / (1 + std::pow(N / 6e18L, 2.3L));
        // Rises steadily with Ef: the electrons increase while the holes and the ionized donors
        // both decrease. It therefore has one root, and bisection cannot settle on a wrong one.
        const auto excessNegative = [&](long double Ef) {
            const long double n = Nc * std::exp((Ef - Ec) / kT);
            const long double p = Nv * std::exp(-Ef / kT);
            const long double ionized = N * (1 - b / (1 + std::exp((Ed - Ef) / kT) / 2));
            return n - p - ionized;
        };
        // The ends enclose the root. At 0 the holes equal Nv and far outnumber the electrons, so
        // the sum is negative; at Ec the electrons equal Nc, 2.86e19, more than the heaviest
        // doping of 1e19, so it is positive. A sweep to much higher densities would need a wider
        // range.
        long double low = 0;
        long double high = Ec;
        // A positive sum means too many electrons, so the root lies below and high moves down;
        // otherwise low moves up. 200 halvings go far beyond the precision of a long double, so no
        // test for convergence is needed.
        for (int pass = 0; pass < 200; ++pass) {
            const long double middle = (low + high) / 2;
            (excessNegative(middle) > 0 ? high : low) = middle;
        }
        const long double Ef = (low + high) / 2;
        const double n = static_cast<double>(Nc * std::exp((Ef - Ec) / kT));
        const ResultRow &row = rows[point];
        // n covers about four decades along the sweep, so its tolerance is relative, while the two
        // energies below are compared to an absolute 1e-12 eV.
        QVERIFY2(std::fabs(row.n - n) < 1e-9 * n,
                 qPrintable(QStringLiteral("N = %1: n %2 against %3")
                                .arg(double(N))
                                .arg(row.n, 0, 'g', 17)
                                .arg(n, 0, 'g', 17)));
        // The gap reported in the row must be the narrowed one, which equals Ec as the valence
        // band edge is at 0.
        QVERIFY(std::fabs(row.Eg - static_cast<double>(Ec)) < 1e-12);
        QVERIFY(std::fabs(row.Ef - static_cast<double>(Ef)) < 1e-12);
    }
    // The heaviest point is far from the designed model: most of the level always charged.
    QVERIFY(rows.back().n > 0.7 * 1e19);
}

QTEST_APPLESS_MAIN(TestDopingSweep)
#include "tst_doping_sweep.moc"
