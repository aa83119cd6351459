// quorvane-batch: runs a saved data file without the window and writes the data file that
// the window's Save As > Data would write right after that run.

#include "calc/batch_run.h"
#include "calc/number_parse.h"
#include "io/data_file_codec.h"

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

using namespace quorvane;

namespace {

// These values become the process's exit status, so scripts may depend on the numbers. Bad command
// lines share status 1 with unreadable input and unwritable output.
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

// A program starts in the "C" locale, so the user's separator shows only after the environment's
// locale is adopted. The character is copied before the second setlocale call, which may overwrite
// what localeconv points to. Going back to "C" keeps the C library's number functions on '.'
// afterwards.
char systemDecimalSeparator()
{
    std::setlocale(LC_NUMERIC, "");
    const char separator = *std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

bool readFile(const std::string &path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    // On Linux a directory can be opened for reading like a file, so the stream's state alone
    // would not rule it out.
    if (!in || std::filesystem::is_directory(path))
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes next to the target and renames, so a failure never leaves a half-written file.
bool writeFileAtomically(const std::string &path, const std::string &bytes)
{
    // A suffix on the full path keeps the temporary in the target's folder, and so on one file
    // system, which rename needs.
    const std::string temporary = path + ".quorvane-tmp";
    {
        // The enclosing block ends the stream's life, closing the file before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes reach the system here, so a full disk shows in the state tested next.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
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
        // A trailing -o without a value falls through to the usage error, as does a second input
        // name. When -o is repeated, the last one wins.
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
    if (!readFile(input, bytes)) {
        std::cerr << "Cannot read the data file \"" << input << "\".\n";
        return UnreadableInputOrOutput;
    }

    // The whole result is built in memory before any output is opened, so a failed check or
    // conversion leaves an existing OUT untouched.
    std::string encoded;
    try {
        const DataFileSettings settings = decodeDataFile(bytes, input);
        const auto result = runDataFileSettings(settings, systemDecimalSeparator());
        // A failed check comes back as a value in the variant, while conversion and file format
        // errors arrive as exceptions.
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
        // After the flush, the stream's state tells whether standard output took everything, for
        // example when it is redirected to a full disk.
        return std::cout ? Done : UnreadableInputOrOutput;
    }
    if (!writeFileAtomically(output, encoded)) {
        std::cerr << "Cannot write the data file \"" << output << "\".\n";
        return UnreadableInputOrOutput;
    }
    return Done;
}
