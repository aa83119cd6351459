// SPDX-License-Identifier: GPL-3.0-or-later
// quorvane-batch over sweeps of 1,000,000 and 5,000,000 temperatures (the "defult" example with
// a finer step), run as a program of its own as a user runs it. Reported per run: its wall time
// (the benchmark's time), its rows, the output's size and peak_rss_mb, the program's own peak
// resident memory as the system measured it, which stays flat whatever the number of rows.

#include "core/data_file_codec.h"
#include "core/temperature_steps.h"
#include "testing/settings_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::defultSettings;

namespace {

// A folder of its own under the system's temporary folder, removed with what it holds.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvane-bench-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        for (const std::string &file : m_files)
            std::remove(file.c_str());
        if (!m_path.empty())
            ::rmdir(m_path.c_str());
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool valid() const { return !m_path.empty(); }
    std::string file(const std::string &name)
    {
        m_files.push_back(m_path + '/' + name);
        return m_files.back();
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

struct ChildRun
{
    bool succeeded = false;
    double seconds = 0.0;
    double peakResidentMegabytes = 0.0;
};

// Runs the program with `arguments`, its standard output thrown away, and measures it alone:
// wait4() gives the child's own peak resident size, whatever this process holds.
ChildRun runProgram(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakResidentMegabytes = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return run;
}

void BM_BatchSweep(benchmark::State &state, const std::string &stepT, const std::string &format)
{
    ScratchFolder folder;
    if (!folder.valid()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string input = folder.file("input.txt");
    const std::string output = folder.file("output." + format);
    DataFileContent content;
    content.settings = defultSettings(stepT);
    const std::string bytes = encodeDataFileHead(content) + encodeDataFilePadding(0);
    std::ofstream(input, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    std::size_t rows = 0;
    std::vector<double> block;
    for (TemperatureSteps steps({10, 1000, std::stod(stepT)}); !steps.atEnd(); block.clear()) {
        steps.appendNext(1 << 16, block);
        rows += block.size();
    }

    for (auto _ : state) {
        const ChildRun run = runProgram({QUORVANE_BATCH, "--format", format, "-o", output, input});
        if (!run.succeeded) {
            state.SkipWithError("quorvane-batch failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        struct stat written = {};
        ::stat(output.c_str(), &written);
        state.counters["output_mb"] = double(written.st_size) / (1024.0 * 1024.0);
        state.counters["peak_rss_mb"] = run.peakResidentMegabytes;
        state.counters["rows"] = double(rows);
        state.counters["rows_per_second"] = double(rows) / run.seconds;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_BatchSweep, data_1M, std::string("0.00099"), std::string("data"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchSweep, csv_1M, std::string("0.00099"), std::string("csv"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchSweep, data_5M, std::string("0.000198"), std::string("data"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
