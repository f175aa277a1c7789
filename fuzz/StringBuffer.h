#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

// A stream buffer that appends what is written to it to a string of its
// own. The fuzzers keep one for the whole run: growing a fresh string for
// each input would cost more than a small input's own work.
class StringBuffer : public std::streambuf {
public:
    std::string_view text() const { return written; }
    void clear() { written.clear(); }
    // What was written since the last take or clear, handed over.
    std::string take() { return std::exchange(written, std::string()); }

protected:
    int overflow(int c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            written += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* from, std::streamsize count) override
    {
        written.append(from, static_cast<std::size_t>(count));
        return count;
    }

private:
    std::string written;
};
