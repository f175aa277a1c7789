/*
 * Checks how a finished run is judged, stored and read back. The judging test needs no file, while
 * the rest build a run with oddRun(), turn it into text or a file through a RecordBook, and ask
 * for it again by level path and digest. A record counts only when both of those and its own
 * contents agree, so the refusal tests spoil one thing at a time and expect nothing back. Tests
 * that touch the disk work in a TempDir of their own, and messages go to a string stream so that
 * their exact words, or their absence, can be compared.
 */
#include "run/RecordBook.h"

#include "objects/Player.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Verdict = RecordBook::Verdict;

TEST(RecordBook, ARunIsARecordWhenItIsTheFirstOrFasterAndTheLevelStayedAsItWas)
{
    struct Case {
        const char* what;
        std::optional<int> best;
        int updates;
        bool edited;
        Verdict verdict;
        bool record;
    };
    // The times sit one update either side of the best: 499 beats 500, 500 ties and keeps the old
    // record, 501 loses. The edited rows take 10 updates, which would otherwise be Better or
    // First, so they show that an edit outweighs any time.
    const std::vector<Case> cases = {
        {"no best yet", std::nullopt, 500, false, Verdict::First, true},
        {"faster", 500, 499, false, Verdict::Better, true},
        {"as fast: the first keeps it", 500, 500, false, Verdict::Equal, false},
        {"slower", 500, 501, false, Verdict::Worse, false},
        {"faster, but the level was edited during the run", 500, 10, true, Verdict::Edited, false},
        {"the first, but edited", std::nullopt, 10, true, Verdict::Edited, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Verdict verdict = RecordBook::judge(c.best, c.updates, c.edited);
        EXPECT_EQ(verdict, c.verdict);
        // isRecord() sees the verdict alone, so the edit has to be settled in judge() already;
        // First and Better are the two that give a new record.
        EXPECT_EQ(RecordBook::isRecord(verdict), c.record);
    }
}

// A run whose start has every kind of value a player's state may hold.
BestRun oddRun(const std::string& level, std::uint64_t digest)
{
    Player player(sf::Vector2f(100.25f, -0.f));
    // The smallest positive float and one just short of -8 are lost or rounded by a text that
    // prints few decimal digits.
    player.velocity = {std::numeric_limits<float>::denorm_min(), -7.999999f};
    player.lastPosition = {1e30f, -1e-30f};
    player.blockedDown = true;
    player.facingLeft = true;
    player.spinning = true;
    player.spinAngle = 350;
    // The block's name holds spaces, a colon, a comma and a digit, so a reader that splits the
    // text into words must still find where the name ends.
    player.contacts[0] = ContactRecord(3, 4, LevelBlock("A name: with, odd 7 words", 2, 3, true, false), Down);
    // An empty name, a negative number and the largest 32-bit int are the other extremes. The
    // contacts after these two stay unset, which the reading test checks on contacts[2].
    player.contacts[1] = ContactRecord(0, 0, LevelBlock("", -1, 2147483647, false, true), Right);
    BestRun best{level, digest, {PlayerState::of(player), {}}};
    // The periods 3, 50, 97 and 7 overlap, so neighbouring inputs often differ: i = 0 gives true,
    // true, true, 2, false and i = 1 gives false, true, false, 0, true. The count of 700 is what
    // the tests below look for as "updates 700".
    for (int i = 0; i < 700; ++i)
        best.run.inputs.push_back(RunInput{i % 3 == 0, i < 600, i % 50 == 0, i % 97 == 0 ? 2 : 0, i % 7 != 0});
    return best;
}

std::string textOf(const PlayerState& state)
{
    return state.text();
}

TEST(RecordBook, ABestRunComesBackExactlyForItsLevelAndContentOnly)
{
    TempDir folder;
    // The folder does not exist yet, so the first write has to make it.
    const RecordBook book(folder.file("records"));
    const BestRun best = oddRun("/levels/Test.txt", 0x0123456789abcdefULL);
    std::ostringstream said;
    ASSERT_TRUE(book.write(best, said));
    EXPECT_EQ(said.str(), "");

    const auto back = book.read("/levels/Test.txt", 0x0123456789abcdefULL);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, best.level);
    EXPECT_EQ(back->digest, best.digest);
    EXPECT_EQ(back->run.inputs, best.run.inputs);
    EXPECT_EQ(textOf(back->run.start), textOf(best.run.start));
    // Both states are applied to fresh players and compared field by field, because equal texts
    // alone would not show a value that the text leaves out.
    Player before(sf::Vector2f(0, 0));
    Player after(sf::Vector2f(0, 0));
    best.run.start.applyTo(before);
    back->run.start.applyTo(after);
    // An equality check would pass for +0 as well, since -0.f == 0.f, so the sign bit is looked
    // at.
    EXPECT_TRUE(std::signbit(after.position.y)); // -0 stays -0
    EXPECT_EQ(after.velocity, before.velocity);
    EXPECT_EQ(after.lastPosition, before.lastPosition);
    EXPECT_TRUE(sameBlock(after.contacts[0].block, before.contacts[0].block));
    EXPECT_TRUE(sameBlock(after.contacts[1].block, before.contacts[1].block));
    EXPECT_EQ(after.contacts[1].side, Right);
    EXPECT_FALSE(after.contacts[2].isValid());

    // Path and digest are changed one at a time, which shows that neither is enough to find a
    // record.
    EXPECT_EQ(book.read("/levels/Meadow.txt", best.digest), std::nullopt) << "another level";
    EXPECT_EQ(book.read("/levels/Test.txt", best.digest + 1), std::nullopt) << "the level changed";

    // The changed level's own best sits beside the first; both are read back.
    BestRun changed = best;
    // Only the digest and the length differ, so the update counts 5 and 700 tell which of the two
    // records came back.
    changed.digest = best.digest + 1;
    changed.run.inputs.resize(5);
    ASSERT_TRUE(book.write(changed, said));
    EXPECT_EQ(book.read("/levels/Test.txt", changed.digest)->run.updates(), 5);
    EXPECT_EQ(book.read("/levels/Test.txt", best.digest)->run.updates(), 700);
}

TEST(RecordBook, AFileThatIsNotABestRunOfItsLevelIsNone)
{
    TempDir folder;
    const RecordBook book(folder.path());
    const BestRun best = oddRun("/levels/Test.txt", 42);
    const std::string good = RecordBook::text(best);
    const std::string file = book.fileFor(best.level, best.digest);
    // Swaps the first place where the words stand in the good text. They must occur in it, because
    // std::string::replace throws when given the npos of a failed find.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // The last case replaces everything from "updates" on with a count of 0 and an empty input
    // list. The two agree with each other, so it is the lack of any update that has it refused.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"another first line", replaced("quillhop best run 1", "quillhop best run 2")},
        {"another level's path (two paths of one digest)", replaced("/levels/Test.txt", "/levels/Other.txt")},
        {"a time the inputs do not add up to", replaced("updates 700", "updates 699")},
        {"cut short", good.substr(0, good.size() / 2)},
        {"an input that is not hex", replaced("inputs ", "inputs zz ")},
        {"a float that is not eight digits", replaced("start ", "start 1 ")},
        {"no update at all", replaced(good.substr(good.find("updates")), "updates 0\nstart " + best.run.start.text() + "\ninputs \n")},
    };
    // The unspoiled text must read, or the refusals below would prove nothing about the changes.
    ASSERT_TRUE(RecordBook::fromText(good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.text);
        EXPECT_EQ(book.read(best.level, best.digest), std::nullopt);
    }
}

TEST(RecordBook, ABestRunThatCannotBeWrittenSaysSoAndAFolderlessBookKeepsNothing)
{
    TempDir folder;
    writeFile(folder.file("records"), "a file where the folder would go");
    const RecordBook blocked(folder.file("records"));
    const BestRun best = oddRun("/levels/Test.txt", 42);
    std::ostringstream said;
    EXPECT_FALSE(blocked.write(best, said));
    EXPECT_EQ(said.str(), "Could not save the best time to '" + blocked.fileFor(best.level, best.digest)
            + "'\nReason: the folder '" + folder.file("records") + "' is no folder\n");

    // A book without a folder reports success and stays quiet, so a caller can write to it without
    // treating it as a failure.
    const RecordBook none;
    std::ostringstream quiet;
    EXPECT_TRUE(none.write(best, quiet));
    EXPECT_EQ(quiet.str(), "");
    EXPECT_EQ(none.fileFor(best.level, best.digest), "");
    EXPECT_EQ(none.read(best.level, best.digest), std::nullopt);
}

// A few words may ask for more inputs than any memory holds ("0a*1000000"
// a hundred times is a hundred million): the count is checked as the
// inputs are made, against a time that is no longer than a run kept, so
// such a file is refused having made a few megabytes at most.
TEST(RecordBook, ARecordAskingForMoreInputsThanItsTimeIsRefusedBeforeTheyAreMade)
{
    if (!addressSpaceCanBeLimited)
        GTEST_SKIP() << "AddressSanitizer cannot run under a limit of the address space";
    const BestRun best = oddRun("/levels/Test.txt", 42);
    std::string words;
    // The words come to 1099 characters and ask for 100,000,000 inputs, which at 12 bytes each
    // would be 1.2 GB.
    for (int i = 0; i < 100; ++i)
        words += (words.empty() ? "" : " ") + std::string("0a*1000000");
    const std::string good = RecordBook::text(best);
    const auto withInputs = [&](const std::string& updates) {
        std::string text = good.substr(0, good.find("updates "));
        text += "updates " + updates + "\nstart " + best.run.start.text() + "\ninputs " + words + "\n";
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // In the first case time and inputs agree, so only the limit on a run's length can refuse it.
    // In the second the time is allowed and the inputs outgrow it. In the third the time has too
    // many digits for a 64-bit number.
    const Case cases[] = {
        {"a time as long as the inputs, longer than a run kept", withInputs("100000000")},
        {"a time a run may have, and the inputs far longer", withInputs(std::to_string(RunRecording::longestRun))},
        {"a time of more updates than a number holds", withInputs("99999999999999999999999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in a child process, so the memory limit ends with it and the other
        // tests keep theirs. The child exits with 0 when the text is refused and 1 when it is
        // read; running out of memory gives no exit with 0 either.
        EXPECT_EXIT(
            {
                // Room for the run's longest (six hours of 12-byte inputs), not for what the words ask.
                limitAddressSpaceTo(std::size_t{64} << 20);
                std::_Exit(RecordBook::fromText(c.text) ? 1 : 0);
            },
            testing::ExitedWithCode(0), "");
    }
}

// A link or a pipe where a record would be is left as it is, with a line,
// and read as no record; a write does not go through the link.
TEST(RecordBook, ALinkOrAPipeWhereARecordWouldBeIsLeftAsItIsWithALine)
{
    const BestRun best = oddRun("/levels/Test.txt", 42);
    struct Case {
        const char* what;
        bool link;
        std::string why;
    };
    for (const Case& c : {Case{"a link", true, "it is a symbolic link"}, Case{"a pipe", false, "it is no regular file"}}) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const RecordBook book(folder.file("records"));
        const std::string file = book.fileFor(best.level, best.digest);
        std::filesystem::create_directory(folder.file("records"));
        if (c.link) {
            // The link leads to a record that would read well, so getting none back shows that the
            // link was not followed.
            writeFile(folder.file("elsewhere"), RecordBook::text(best));
            std::filesystem::create_symlink(folder.file("elsewhere"), file);
        } else {
            // Opening a pipe for reading normally waits until someone opens it for writing, so a
            // read that did not look at the kind of file first would hang here.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }

        std::ostringstream said;
        EXPECT_EQ(book.read(best.level, best.digest, said), std::nullopt);
        EXPECT_EQ(said.str(), "The best time in '" + file + "' is not read: " + c.why + "\n");
        said.str("");
        EXPECT_FALSE(book.write(best, said));
        EXPECT_EQ(said.str(), "Could not save the best time to '" + file + "'\nReason: " + c.why + "\n");
        if (c.link) {
            EXPECT_EQ(readFile(folder.file("elsewhere")), RecordBook::text(best));
        }
    }
}

} // namespace
