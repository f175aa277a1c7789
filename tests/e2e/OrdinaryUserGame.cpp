/*
 * Readies an account, a home and a runtime folder for the game, then points the game at them.
 * prepare() has to return empty before startAs() is called, since it fills the members read there.
 * Only root goes through runuser and the copied binary; the home folder serves both cases.
 */
#include "e2e/OrdinaryUserGame.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace {

namespace fs = std::filesystem;

void setMode(const std::string& path, mode_t mode)
{
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot change the mode of " + path);
}

// Failure is returned, not thrown as in setMode(), so that prepare() can turn it into a reason to
// skip.
bool giveTo(const std::string& path, const OrdinaryUser& user)
{
    return ::chown(path.c_str(), user.uid, user.gid) == 0;
}

}

std::string OrdinaryUserGame::prepare(const std::string& game)
{
    if (::geteuid() != 0) {
        found = OrdinaryUser{::getuid(), ::getgid()};
    } else {
        std::string whyNot;
        found = OrdinaryUser::made(whyNot);
        if (!found)
            return whyNot;
        runuser = OrdinaryUser::systemProgram("runuser");
        if (runuser.empty())
            return "runuser is not installed (Debian's util-linux package)";
        copyTheGame(game);
    }
    setMode(homeFolder.path(), 0755);
    // Without root this names the ids the process already has, which chown() allows to a folder's
    // owner.
    if (!giveTo(homeFolder.path(), *found) || !giveTo(runtime.path(), *found))
        return std::string("cannot give the user's folders to ") + OrdinaryUser::name;
    return "";
}

void OrdinaryUserGame::startAs(GameSession::Options& options)
{
    if (!runuser.empty()) {
        // Placed before the caller's own arguments, which thus follow the game's path and go to
        // the game, not to runuser.
        options.arguments.insert(options.arguments.begin(), {"-u", OrdinaryUser::name, "--", programs.file("quillhop")});
        options.program = runuser;
        options.environment.insert(options.environment.end(), environment.begin(), environment.end());
        options.environment.emplace_back("XDG_RUNTIME_DIR", runtime.path());
    }
    options.environment.emplace_back("XDG_CONFIG_HOME", homeFolder.file(".config"));
    options.environment.emplace_back("XDG_STATE_HOME", homeFolder.file(".local/state"));
}

void OrdinaryUserGame::copyTheGame(const std::string& game)
{
    setMode(programs.path(), 0755);
    fs::copy_file(game, programs.file("quillhop"));
    setMode(programs.file("quillhop"), 0755);
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || !*preload)
        return;
    std::istringstream libraries(preload);
    std::string library;
    std::string copies;
    // For "a.so::b.so" the copies are preload0.so and preload2.so: an empty entry uses up a number
    // but adds no file.
    for (int index = 0; std::getline(libraries, library, ':'); ++index) {
        if (library.empty())
            continue;
        const std::string copy = programs.file("preload" + std::to_string(index) + ".so");
        fs::copy_file(library, copy);
        setMode(copy, 0755);
        copies += (copies.empty() ? "" : ":") + copy;
    }
    environment.emplace_back("LD_PRELOAD", copies);
}

}
