/*
 * Copies a player's motion into a plain state and back, and turns that state into one line of text
 * and back. The text is a fixed sequence of fields without names, so text() and fromText() must
 * list them in the same order. Reading is strict: a malformed field, a contact that is not valid
 * or anything left over refuses the whole line.
 */
#include "run/PlayerState.h"

#include "objects/Player.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {
// A float as its bits, so that it comes back exactly.
std::string bitsOf(float value)
{
    std::uint32_t bits = 0;
    // Copies the bytes, as reading a float through an integer pointer is undefined; 1.0f becomes
    // "3f800000".
    std::memcpy(&bits, &value, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
    return text;
}

bool readBits(std::istream& in, float& value)
{
    std::string word;
    // Exactly eight lowercase hex digits, as bitsOf() writes them, so stoul below can neither
    // throw nor exceed 32 bits.
    if (!(in >> word) || word.size() != 8 || word.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    const auto bits = static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool readFlag(std::istream& in, bool& value)
{
    int number = 0;
    if (!(in >> number) || (number != 0 && number != 1))
        return false;
    value = number == 1;
    return true;
}
}

namespace {
// A player and its state name the fields alike: one copy serves both ways.
template <typename From, typename To>
void copyMotion(const From& from, To& to)
{
    // A new field of the state has to be added here, and in text() and fromText() as well;
    // otherwise a replay or a saved run starts without it.
    to.position = from.position;
    to.velocity = from.velocity;
    to.lastPosition = from.lastPosition;
    to.blockedLeft = from.blockedLeft;
    to.blockedRight = from.blockedRight;
    to.blockedDown = from.blockedDown;
    to.blockedUp = from.blockedUp;
    to.contacts = from.contacts;
    to.facingLeft = from.facingLeft;
    to.doubleJumpUsed = from.doubleJumpUsed;
    to.spinning = from.spinning;
    to.spinAngle = from.spinAngle;
}
}

PlayerState PlayerState::of(const Player& player)
{
    PlayerState state;
    copyMotion(player, state);
    return state;
}

void PlayerState::applyTo(Player& player) const
{
    copyMotion(*this, player);
}

std::string PlayerState::text() const
{
    std::ostringstream out;
    for (const float value : {position.x, position.y, velocity.x, velocity.y, lastPosition.x, lastPosition.y})
        out << bitsOf(value) << ' ';
    // Flags print as 0 or 1, the two values readFlag() accepts.
    out << blockedLeft << ' ' << blockedRight << ' ' << blockedDown << ' ' << blockedUp << ' ' << facingLeft << ' '
        << doubleJumpUsed << ' ' << spinning << ' ' << bitsOf(spinAngle);
    // The contacts kept, each with its block; a name's length goes first, as a name may hold spaces.
    int kept = 0;
    // Stops at the first contact that is not valid, so the valid ones are expected at the front.
    // The bound is tested first, to keep a full array from being read past its end.
    while (kept < SolidObject::maxContacts && contacts[static_cast<std::size_t>(kept)].isValid())
        ++kept;
    out << ' ' << kept;
    for (int i = 0; i < kept; ++i) {
        const ContactRecord& contact = contacts[static_cast<std::size_t>(i)];
        const LevelBlock& block = contact.block;
        // A block named "Flag" ends its contact with "4:Flag".
        out << ' ' << contact.x << ' ' << contact.y << ' ' << contact.side << ' ' << block.tileX << ' ' << block.tileY
            << ' ' << block.solid << ' ' << block.platform << ' ' << block.name.size() << ':' << block.name;
    }
    return out.str();
}

std::optional<PlayerState> PlayerState::fromText(const std::string& text)
{
    std::istringstream in(text);
    PlayerState state;
    for (float* value : {&state.position.x, &state.position.y, &state.velocity.x, &state.velocity.y,
             &state.lastPosition.x, &state.lastPosition.y})
        if (!readBits(in, *value))
            return std::nullopt;
    for (bool* flag : {&state.blockedLeft, &state.blockedRight, &state.blockedDown, &state.blockedUp,
             &state.facingLeft, &state.doubleJumpUsed, &state.spinning})
        if (!readFlag(in, *flag))
            return std::nullopt;
    int kept = -1;
    // More contacts than the array holds would be written past its end, so the count is checked
    // before the loop.
    if (!readBits(in, state.spinAngle) || !(in >> kept) || kept < 0 || kept > SolidObject::maxContacts)
        return std::nullopt;
    for (int i = 0; i < kept; ++i) {
        ContactRecord& contact = state.contacts[static_cast<std::size_t>(i)];
        LevelBlock& block = contact.block;
        std::size_t length = 0;
        char colon = 0;
        // get() takes the very next character, so the colon must follow the length directly. A
        // name can't be longer than the whole text; checking that here keeps a broken length from
        // asking for a huge allocation below.
        if (!(in >> contact.x >> contact.y >> contact.side >> block.tileX >> block.tileY) || !readFlag(in, block.solid)
            || !readFlag(in, block.platform) || !(in >> length) || !in.get(colon) || colon != ':' || length > text.size())
            return std::nullopt;
        block.name.assign(length, '\0');
        // read() takes exactly `length` characters, spaces included, where >> would stop at the
        // first space. A contact that is not valid is refused, as text() never writes one.
        if (!in.read(block.name.data(), static_cast<std::streamsize>(length)) || !contact.isValid())
            return std::nullopt;
    }
    std::string rest;
    // Trailing blanks pass, but any further word means the line is not one of ours.
    if (in >> rest)
        return std::nullopt;
    return state;
}
