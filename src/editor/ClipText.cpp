/*
 * Writes a clip as level text and reads such text back, or says why it cannot. Reading goes
 * strictly forward through one Lines object: the header gives the size, two lines are skipped,
 * then each row is split at ':' and must hold exactly as many blocks as the header says. The
 * checks on the size come before memory is reserved for the cells. The first fault ends the
 * reading with a refusal, so a clip comes back only when the whole text fits.
 */
#include "editor/ClipText.h"

#include <cstdint>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The shortest block text: five fields of one character and four commas.
constexpr std::size_t shortestBlock = 9;
// How much of an unreadable piece a refusal quotes, so that a long one does not fill the message.
constexpr std::size_t shownPiece = 40;

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Lines one by one, each without its line end ("\n" or "\r\n").
class Lines {
public:
    // Only a view is kept, so the text must outlive this object and the lines it hands out.
    explicit Lines(std::string_view text) : text(text) {}

    std::optional<std::string_view> next()
    {
        if (at >= text.size())
            return std::nullopt;
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Steps past the line end. After a last line without one this is size + 1, which is why
        // next() and left() compare with >= before they subtract or search. A text that ends in a
        // line end gives no extra empty line.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    std::size_t left() const { return at >= text.size() ? 0 : text.size() - at; }

private:
    std::string_view text;
    std::size_t at = 0;
};

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits only, at most a ten-digit number; nothing for anything else.
std::optional<std::int64_t> count(std::string_view text)
{
    // Spaces and tabs around a number are allowed, so "12, 3" reads as 12 and 3. A sign is refused
    // like any other character that is no digit.
    text = trimmed(text);
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

ClipText::Read refused(std::string reason)
{
    return ClipText::Read{std::nullopt, std::move(reason)};
}

// "1 row", "3 rows".
std::string counted(std::int64_t count, const std::string& what)
{
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::string sizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

}

std::string ClipText::infoLine(const std::string& levelName, sf::Vector2i origin)
{
    return "Cells copied from " + levelName + " at " + std::to_string(origin.x) + "," + std::to_string(origin.y);
}

std::string ClipText::write(const CellClip& clip, const std::string& infoLine, const std::string& tilesetFileName)
{
    // The level's own writer, so the block texts are exactly a file's.
    Level level;
    // The level is only a carrier for the writer; its width and height must match the number of
    // blocks, which come row by row from the clip.
    level.width = clip.size().x;
    level.height = clip.size().y;
    level.blocks = clip.cells();
    level.infoLine = infoLine;
    level.tilesetFileName = tilesetFileName;
    std::ostringstream text;
    level.write(text);
    return text.str();
}

ClipText::Read ClipText::read(std::string_view text)
{
    Lines lines(text);
    const std::optional<std::string_view> header = lines.next();
    const std::size_t comma = header ? header->find(',') : std::string_view::npos;
    if (comma == std::string_view::npos)
        return refused("the clipboard holds no level text");
    const std::optional<std::int64_t> width = count(header->substr(0, comma));
    const std::optional<std::int64_t> height = count(header->substr(comma + 1));
    if (!width || !height || *width < 1 || *height < 1)
        return refused("the clipboard holds no level text");
    // Before anything is made of it: a header may ask for any size.
    if (*width * *height > Level::maxCells)
        return refused("the clipboard's level of " + sizeText(*width, *height) + " cells is larger than a level may be ("
            + std::to_string(Level::maxCells) + " cells)");
    // The info and tileset lines must be there, but what they say is not looked at.
    if (!lines.next() || !lines.next())
        return refused("the clipboard's level text ends after its header");
    const std::size_t cells = static_cast<std::size_t>(*width * *height);
    // A cheap lower bound that leaves out the separators: a 2 x 3 level needs at least 54
    // characters here. It keeps a short text with a large header from reserving room for cells it
    // cannot hold.
    if (lines.left() < cells * shortestBlock)
        return refused("the clipboard's text is too short for a level of " + sizeText(*width, *height) + " cells");

    const int columns = static_cast<int>(*width);
    const int rows = static_cast<int>(*height);
    std::vector<LevelBlock> blocks;
    blocks.reserve(cells);
    for (int y = 0; y < rows; ++y) {
        const std::optional<std::string_view> line = lines.next();
        if (!line)
            return refused("the clipboard's level has " + counted(y, "row") + ", not " + std::to_string(rows));
        int x = 0;
        // Empty pieces between ':' are dropped, as the reader drops them.
        for (std::size_t at = 0; at < line->size();) {
            std::size_t end = line->find(':', at);
            if (end == std::string_view::npos)
                end = line->size();
            const std::string_view piece = line->substr(at, end - at);
            at = end + 1;
            if (piece.empty())
                continue;
            // Checked before the piece is parsed, so a row that is too long is refused for its
            // length even when the extra piece is unreadable. A ':' at the end of a row adds no
            // piece and does no harm.
            if (x == columns)
                return refused("row " + std::to_string(y) + " of the clipboard's level has more than "
                    + counted(columns, "cell"));
            std::optional<LevelBlock> block = Level::blockFromText(piece);
            if (!block)
                return refused("cell " + std::to_string(x) + "," + std::to_string(y)
                    + " of the clipboard's level is no block: " + std::string(piece.substr(0, shownPiece)));
            blocks.push_back(std::move(*block));
            ++x;
        }
        // A blank line among the rows counts as a row of no cells and is refused here.
        if (x < columns)
            return refused("row " + std::to_string(y) + " of the clipboard's level has " + counted(x, "cell")
                + ", not " + std::to_string(columns));
    }
    // Blank lines after the last row are let through, as a text editor may add them.
    while (const std::optional<std::string_view> line = lines.next())
        if (!isBlank(*line))
            return refused("the clipboard's level has more than " + counted(rows, "row"));
    return Read{CellClip(columns, rows, std::move(blocks)), ""};
}
