// Feeds arbitrary bytes to the best run's reader as a record file kept on
// disk. A record it takes has exactly as many inputs as its time says, no
// more than a run that is kept, and writes back to a text that reads back
// to the same run, which writes the very same text again. A record that asks
// for more inputs than memory holds is refused before they are made: the
// fuzzer's malloc limit ends any input that makes them.

#include "run/RecordBook.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "record fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::optional<BestRun> best = RecordBook::fromText(input);
    if (!best)
        return 0;
    if (best->run.inputs.empty() || best->run.updates() > RunRecording::longestRun)
        fail("a record of " + std::to_string(best->run.inputs.size()) + " inputs was taken");
    const std::string text = RecordBook::text(*best);
    const std::optional<BestRun> again = RecordBook::fromText(text);
    if (!again)
        fail("a record taken, written again, is not read back");
    if (again->level != best->level || again->digest != best->digest || !(again->run.inputs == best->run.inputs)
        || again->run.start.text() != best->run.start.text())
        fail("a record taken, written and read again, is another run");
    if (RecordBook::text(*again) != text)
        fail("a record read back writes other text");
    return 0;
}
