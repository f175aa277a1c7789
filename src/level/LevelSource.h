#pragma once

#include <cstddef>
#include <ios>

// Where the level reader's bytes come from: a file it opened itself, or a
// stream a caller hands it. The reader takes them in large pieces, not line
// by line, and tells the source what reading it line by line with
// std::getline would have done to a stream's state, so that a stream ends
// in the state, and throws at the line, that its exception mask says.
class LevelSource {
public:
    // Copies up to `room` bytes of the text to `to`; 0 once the text is used
    // up or reading it failed.
    virtual std::size_t read(char* to, std::size_t room) = 0;
    // After read gave 0: whether a failure ended the text, not its end.
    virtual bool failed() const = 0;
    // How many bytes the text has, when that is known before reading it; 0 otherwise.
    virtual std::size_t sizeHint() const { return 0; }
    // Whether a line can be read at all (a stream may come in failed already).
    virtual bool good() const { return true; }
    // What reading a line has just added to the state: eofbit, failbit, badbit.
    virtual void setState(std::ios::iostate) {}

protected:
    ~LevelSource() = default;
};
