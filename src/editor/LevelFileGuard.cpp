#include "editor/LevelFileGuard.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <utility>

#include <fcntl.h>

namespace {
std::string quoted(const std::string& path)
{
    return "'" + EscapedText::of(path) + "'";
}

// Renames without replacing anything at `to`; errno as rename's.
bool renameNotOver(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot promise it: looked at first, as near as can be.
    std::error_code error;
    if (std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}
}

LevelFileGuard::LevelFileGuard(std::ostream& out, std::function<std::time_t()> now)
    : voice(std::make_shared<Announcer>(out)), now(std::move(now))
{
}

LevelFileGuard::LevelFileGuard(Announcer& announcer, std::function<std::time_t()> now)
    : voice(std::shared_ptr<Announcer>(), &announcer), now(std::move(now))
{
}

void LevelFileGuard::read(const std::string& path, const std::string& refusal)
{
    file = path;
    asKnown = FileIdentity::of(path);
    warnedOf.reset();
    // Only a regular file is moved aside: a folder or a device in the level's place is no level lost.
    notRead = !refusal.empty() && asKnown.regular;
    if (!refusal.empty())
        voice->say("Could not read the level in " + quoted(path) + ": " + refusal
            + (notRead ? "; Control+S moves it aside before it saves" : ""));
}

bool LevelFileGuard::clearForSave(const std::string& path)
{
    if (path != file)
        return true;
    const FileIdentity now = FileIdentity::of(path);
    // One removed meanwhile loses nothing to the save.
    const bool changed = now.exists && now != asKnown;
    if (changed && warnedOf != now) {
        warnedOf = now;
        voice->say("Not saved: " + quoted(path)
            + " has changed on disk since the game last read or saved it; Control+S again replaces it");
        return false;
    }
    if (notRead && !changed && now.exists)
        return moveAside(path);
    return true;
}

void LevelFileGuard::saved(const std::string& path)
{
    if (path != file)
        return;
    asKnown = FileIdentity::of(path);
    notRead = false;
    warnedOf.reset();
}

std::string LevelFileGuard::asideName(const std::string& path, std::time_t time, int attempt)
{
    std::tm local {};
    ::localtime_r(&time, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return path + ".unreadable-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
}

bool LevelFileGuard::moveAside(const std::string& path)
{
    // The file itself, where the level's name is a link to it: the save
    // writes there, and the link goes on naming the level.
    std::error_code error;
    std::string from = path;
    if (std::filesystem::is_symlink(path, error))
        if (const std::filesystem::path real = std::filesystem::canonical(path, error); !error)
            from = real.string();
    const std::time_t time = now();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string to = asideName(from, time, attempt);
        if (renameNotOver(from, to)) {
            notRead = false;
            voice->say("Moved the unreadable level " + quoted(path) + " aside to " + quoted(to));
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    const std::string why = GuardedFile::reasonOf(errno);
    voice->say("Not saved: could not move the unreadable level " + quoted(path) + " aside: " + why);
    return false;
}
