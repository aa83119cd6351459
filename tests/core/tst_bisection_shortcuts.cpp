// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's shortcuts must give the bits of the plain bisection, every pass made: checked on
// a million seeded random draws of temperature, material and levels, and on every example run.

#include "core/carrier_solver.h"
#include "core/data_file_codec.h"
#include "core/data_file_run.h"
#include "core/input_checks.h"
#include "core/solving_threads.h"
#include "test_helpers.h"
#include "testing/whole_sweep.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Sanitized builds run many times slower; they draw fewer (the full count runs in every
// plain build).
#ifdef QUORVANE_SANITIZED_DRAW_COUNT
constexpr std::uint64_t DrawCount = QUORVANE_SANITIZED_DRAW_COUNT;
#else
constexpr std::uint64_t DrawCount = 1'000'000;
#endif
constexpr std::uint64_t Seed = 0x5eed'2024'0b15ec7ULL;

// SplitMix64: each draw gets its own stream from its index, so the draws do not depend on how
// they are shared among threads, and a failing one can be rerun alone.
class DrawRandom
{
public:
    explicit DrawRandom(std::uint64_t draw)
        : m_state(Seed ^ (draw * 0x9e3779b97f4a7c15ULL))
    { }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform(double from, double to) // [from, to)
    {
        return from + (to - from) * static_cast<double>(next() >> 11) * 0x1p-53;
    }
    double logUniform(double from, double to)
    {
        return std::exp(uniform(std::log(from), std::log(to)));
    }
    int upTo(int most) { return static_cast<int>(next() % static_cast<std::uint64_t>(most + 1)); }
    bool chance(double probability) { return uniform(0, 1) < probability; }

private:
    std::uint64_t m_state;
};

struct Draw
{
    SolverInputs inputs;
    double T;
};

DopantLevel randomLevel(DrawRandom &random, double gapMeV)
{
    DopantLevel level;
    const double kind = random.uniform(0, 1);
    if (kind < 0.75)
        level.ionizationEnergyMeV = random.uniform(0, 0.6 * gapMeV); // inside the gap
    else if (kind < 0.9)
        level.ionizationEnergyMeV = random.logUniform(0.01, 5); // very shallow
    else if (kind < 0.97)
        level.ionizationEnergyMeV = random.uniform(0.6 * gapMeV, 1.5 * gapMeV); // up to beyond it
    else
        level.ionizationEnergyMeV = -random.uniform(0, 100); // on the far side of its band edge
    level.densityPerCm3 = random.chance(0.03) ? 0.0 : random.logUniform(1e6, 1e21);
    return level;
}

// Mostly realistic runs, with tails reaching where the error band is widest (deep cold, many
// levels, near-perfect compensation) and where the shortcut is not allowed at all (a gap
// turned negative, negative densities).
Draw randomDraw(std::uint64_t index)
{
    DrawRandom random(index);
    Draw draw;
    SolverInputs &inputs = draw.inputs;
    inputs.eg0 = random.uniform(0.05, 3.5);
    inputs.alphaE4 = random.uniform(0.5, 10);
    inputs.beta = random.uniform(50, 1000);
    inputs.mc = random.chance(0.5) ? random.upTo(7) + 1 : random.uniform(0.5, 8);
    inputs.mdeRatio = random.logUniform(0.01, 3);
    inputs.mdhRatio = random.logUniform(0.01, 3);

    const double size = random.uniform(0, 1);
    const int most = size < 0.72 ? 2 : size < 0.97 ? 8 : 50;
    const int donors = random.upTo(most);
    const int acceptors = random.upTo(most);
    const double gapMeV = inputs.eg0 * 1000;
    for (int i = 0; i < donors; ++i)
        inputs.donors.push_back(i > 0 && random.chance(0.05) ? inputs.donors.back()
                                                             : randomLevel(random, gapMeV));
    for (int i = 0; i < acceptors; ++i)
        inputs.acceptors.push_back(randomLevel(random, gapMeV));

    // Nearly compensated: the last acceptor brings the totals within a hair of each other.
    if (!inputs.donors.empty() && !inputs.acceptors.empty() && random.chance(0.1)) {
        double donorTotal = 0;
        for (const DopantLevel &level : inputs.donors)
            donorTotal += level.densityPerCm3;
        double otherAcceptors = 0;
        for (std::size_t i = 0; i + 1 < inputs.acceptors.size(); ++i)
            otherAcceptors += inputs.acceptors[i].densityPerCm3;
        const double hair = random.logUniform(1e-14, 1e-2) * (random.chance(0.5) ? 1 : -1);
        inputs.acceptors.back().densityPerCm3 = (donorTotal - otherAcceptors) * (1 + hair);
    }
    if (random.chance(0.002) && !inputs.donors.empty())
        inputs.donors.front().densityPerCm3 = -inputs.donors.front().densityPerCm3;

    draw.T = random.chance(0.98) ? random.logUniform(0.5, 5000) : random.logUniform(1e-3, 1e6);
    return draw;
}

bool sameBits(const ResultRow &a, const ResultRow &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString describe(const ResultRow &row)
{
    return QStringLiteral("Ef %1 eV n %2 p %3")
        .arg(row.Ef, 0, 'g', 17)
        .arg(row.n, 0, 'g', 17)
        .arg(row.p, 0, 'g', 17);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestBisectionShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void randomDrawsGiveAllPassesBits();
    void examplesGiveAllPassesBits();
};

void TestBisectionShortcuts::randomDrawsGiveAllPassesBits()
{
    // The first differing draw, if any (DrawCount when none).
    std::atomic<std::uint64_t> firstDifferent {DrawCount};
    std::atomic<std::uint64_t> doped {0};
    // Draws solved with at most 30 evaluations, where the shortcut did its work (a plain
    // bisection makes about 55).
    std::atomic<std::uint64_t> shortened {0};
    forEachInParallel(DrawCount, 0, [&](std::size_t begin, std::size_t end) {
        std::uint64_t dopedHere = 0;
        std::uint64_t shortenedHere = 0;
        for (std::uint64_t i = begin; i < end && i < firstDifferent.load(); ++i) {
            const Draw draw = randomDraw(i);
            const CarrierSolver solver(draw.inputs);
            if (solver.conductionType() != ConductionType::Intrinsic)
                ++dopedHere;
            int evaluations = 0;
            const ResultRow skipping
                = solver.solveAt(draw.T, CarrierSolver::Bisection::SkipDecidedPasses, &evaluations);
            if (evaluations > 0 && evaluations <= 30)
                ++shortenedHere;
            if (!sameBits(skipping, solver.solveAt(draw.T, CarrierSolver::Bisection::AllPasses))) {
                std::uint64_t seen = firstDifferent.load();
                while (i < seen && !firstDifferent.compare_exchange_weak(seen, i)) { }
            }
        }
        doped += dopedHere;
        shortened += shortenedHere;
    });

    const std::uint64_t different = firstDifferent.load();
    if (different < DrawCount) {
        const Draw draw = randomDraw(different);
        const CarrierSolver solver(draw.inputs);
        QFAIL(qPrintable(
            QStringLiteral("draw %1, T = %2 K, %3 donors, %4 acceptors: skipping %5, "
                           "all passes %6")
                .arg(different)
                .arg(draw.T, 0, 'g', 17)
                .arg(draw.inputs.donors.size())
                .arg(draw.inputs.acceptors.size())
                .arg(describe(solver.solveAt(draw.T)))
                .arg(describe(solver.solveAt(draw.T, CarrierSolver::Bisection::AllPasses)))));
    }
    // Nearly every draw must reach the bisection, and most of them the shortcut, or the check
    // proves little.
    const QString counts = QStringLiteral("%1 draws doped, %2 shortened of %3")
                               .arg(doped.load())
                               .arg(shortened.load())
                               .arg(DrawCount);
    QVERIFY2(doped.load() > DrawCount * 9 / 10, qPrintable(counts));
    QVERIFY2(shortened.load() > DrawCount / 2, qPrintable(counts));
}

void TestBisectionShortcuts::examplesGiveAllPassesBits()
{
    const QDir examples(examplePath());
    const QStringList files = examples.entryList({QStringLiteral("*.txt")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        const QString path = examples.filePath(name);
        const DataFileSettings settings
            = decodeDataFile(fileBytes(path).toStdString(), path.toStdString());
        const auto prepared = prepareRun(settings, '.');
        QVERIFY2(std::holds_alternative<RunRequest>(prepared), qPrintable(name));
        const RunRequest &run = std::get<RunRequest>(prepared);
        const CarrierSolver solver(run.solver);
        for (double T : sweepTemperatures(run.range)) {
            const ResultRow reference = solver.solveAt(T, CarrierSolver::Bisection::AllPasses);
            QVERIFY2(sameBits(solver.solveAt(T), reference)
                         && sameBits(solver.solveAt(T, CarrierSolver::Bisection::StopAtFixedPoint),
                                     reference),
                     qPrintable(QStringLiteral("%1 at %2 K").arg(name).arg(T)));
        }
    }
}

QTEST_APPLESS_MAIN(TestBisectionShortcuts)
#include "tst_bisection_shortcuts.moc"
