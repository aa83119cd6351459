// quorvane-batch: runs a saved data file without the window and writes the data file that
// the window's Save As > Data would write right after that run.

#include "core/data_file_run.h"
#include "core/number_parse.h"
#include "core/atomic_file.h"
#include "core/data_file_codec.h"

#include <cerrno>
#include <clocale>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

using namespace quorvane;

namespace {

enum ExitStatus { Done = 0, UnreadableInputOrOutput = 1, CheckFailed = 2 };

const char *const Usage
    = "Usage: quorvane-batch [-o OUT] INPUT\n"
      "\n"
      "Reads the settings and impurity tables of the data file INPUT (as File > Open does),\n"
      "checks them, sweeps the temperature and writes the data file that Save As > Data\n"
      "would write right after that run (Shift-JIS, CR LF) to OUT, or to standard output.\n"
      "\n"
      "Exit status: 0 done; 1 INPUT unreadable or OUT not writable; 2 an input check or a\n"
      "number conversion failed (the message goes to standard error, nothing is written).\n";

char systemDecimalSeparator()
{
    std::setlocale(LC_NUMERIC, "");
    const char separator = *std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

// The whole of `path` in `bytes`, or the system's reason why it cannot be read.
std::optional<std::string> readFile(const std::string &path, std::string &bytes)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::error_code(errno, std::generic_category()).message();
    // A folder opens, and its first read fails with "Is a directory".
    int error = 0;
    char chunk[64 * 1024];
    while (error == 0) {
        const ssize_t length = ::read(descriptor, chunk, sizeof chunk);
        if (length > 0)
            bytes.append(chunk, std::size_t(length));
        else if (length == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(descriptor);
    if (error != 0)
        return std::error_code(error, std::generic_category()).message();
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    std::string input;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << Usage;
            return Done;
        }
        if (argument == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (input.empty() && !argument.empty() && argument[0] != '-') {
            input = argument;
        } else {
            std::cerr << Usage;
            return UnreadableInputOrOutput;
        }
    }
    if (input.empty()) {
        std::cerr << Usage;
        return UnreadableInputOrOutput;
    }

    std::string bytes;
    if (const auto reason = readFile(input, bytes)) {
        std::cerr << "Cannot read the data file \"" << input << "\": " << *reason << ".\n";
        return UnreadableInputOrOutput;
    }

    std::string encoded;
    try {
        const DataFileSettings settings = decodeDataFile(bytes, input);
        const auto result = runDataFileSettings(settings, systemDecimalSeparator());
        if (const auto *failure = std::get_if<InputCheckFailure>(&result)) {
            std::cerr << failure->message << '\n';
            return CheckFailed;
        }
        encoded = encodeDataFile(composeDataFileLines(std::get<DataFileContent>(result)));
    } catch (const ConversionError &error) {
        std::cerr << error.what() << '\n';
        return CheckFailed;
    } catch (const DataFileError &error) {
        std::cerr << error.what() << '\n';
        return UnreadableInputOrOutput;
    }

    if (output.empty()) {
        std::cout.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
        std::cout.flush();
        return std::cout ? Done : UnreadableInputOrOutput;
    }
    if (const auto failure = writeFileAtomically(output, encoded)) {
        std::cerr << failure->message << '\n';
        return UnreadableInputOrOutput;
    }
    return Done;
}
