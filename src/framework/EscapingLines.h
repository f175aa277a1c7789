#pragma once

#include <streambuf>
#include <string>

// A stream buffer that passes whole lines on to another, each escaped as
// EscapedText escapes outside text, at its line end (or, for a last line
// without one, when the buffer goes).
class EscapingLines : public std::streambuf {
public:
    explicit EscapingLines(std::streambuf& to) : to(to) {}
    ~EscapingLines() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void passOn();

    std::streambuf& to;
    std::string line;
};
