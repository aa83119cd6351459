// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shift_jis.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace quorvane {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One conversion descriptor per thread and direction: iconv_t keeps shift state, so it must
// not be shared between threads, and opening one for every line of a large file is wasteful.
class IconvHandle
{
public:
    IconvHandle(const char *to, const char *from)
        : m_handle(iconv_open(to, from))
    { }
    ~IconvHandle()
    {
        if (m_handle != invalidHandle())
            iconv_close(m_handle);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;

    // Converts the whole input or gives nullopt; partial output is never returned.
    std::optional<std::string> convert(std::string_view input)
    {
        if (m_handle == invalidHandle())
            return std::nullopt;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);

        std::string output;
        output.resize(input.size() * 2 + 16);
        char *in = const_cast<char *>(input.data());
        size_t inLeft = input.size();
        size_t written = 0;
        for (;;) {
            char *out = output.data() + written;
            size_t outLeft = output.size() - written;
            const size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            written = output.size() - outLeft;
            if (result != static_cast<size_t>(-1))
                break;
            if (errno != E2BIG)
                return std::nullopt; // EILSEQ or EINVAL: not representable or cut short
            output.resize(output.size() * 2);
        }
        // Flush any pending shift state (none for CP932, but it costs nothing to be exact).
        for (;;) {
            char *out = output.data() + written;
            size_t outLeft = output.size() - written;
            const size_t result = iconv(m_handle, nullptr, nullptr, &out, &outLeft);
            written = output.size() - outLeft;
            if (result != static_cast<size_t>(-1))
                break;
            if (errno != E2BIG)
                return std::nullopt;
            output.resize(output.size() * 2);
        }
        output.resize(written);
        return output;
    }

private:
    static iconv_t invalidHandle() { return reinterpret_cast<iconv_t>(-1); }

    iconv_t m_handle;
};

std::optional<std::string> encodeWithIconv(std::string_view utf8)
{
    thread_local IconvHandle encoder("CP932", "UTF-8");
    return encoder.convert(utf8);
}

std::optional<std::string> decodeWithIconv(std::string_view shiftJis)
{
    thread_local IconvHandle decoder("UTF-8", "CP932");
    return decoder.convert(shiftJis);
}

} // namespace

std::optional<std::string> utf8ToShiftJis(std::string_view utf8)
{
    // ASCII is the same in both encodings (glibc's CP932 keeps 0x5C as the backslash and 0x7E
    // as the tilde), and almost every line of a data file is ASCII.
    if (isAscii(utf8))
        return std::string(utf8);
    std::optional<std::string> encoded = encodeWithIconv(utf8);
    if (!encoded)
        return std::nullopt;
    // Some characters are folded onto another one's code (the yen sign onto the backslash,
    // the wave dash onto the fullwidth tilde): the file would read back as a different text,
    // so such a character counts as one the code page cannot hold.
    const std::optional<std::string> readBack = decodeWithIconv(*encoded);
    if (!readBack || *readBack != utf8)
        return std::nullopt;
    return encoded;
}

std::optional<std::string> shiftJisToUtf8(std::string_view shiftJis)
{
    if (isAscii(shiftJis))
        return std::string(shiftJis);
    return decodeWithIconv(shiftJis);
}

} // namespace quorvane
