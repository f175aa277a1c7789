#pragma once

#include "level/LevelSource.h"

#include <istream>

// Any input stream as a level's text. Takes what its buffer holds at a
// time, so that when the buffer fails (throws), the bytes before the
// failure are exactly those read, as they would be line by line.
class StreamSource final : public LevelSource {
public:
    explicit StreamSource(std::istream& in) : in(in) {}

    std::size_t read(char* to, std::size_t room) override;
    bool failed() const override { return broken; }
    bool good() const override { return in.good(); }
    void setState(std::ios::iostate state) override { in.setstate(state); }

private:
    std::istream& in;
    bool ended = false;
    bool broken = false;
};
