/*
 * Picks the account the game is to run under and fits the start options to it. prepare() comes
 * first: it sets found and, for root, also runuser, the copied binary and any LD_PRELOAD entry,
 * which startAs() then reads. An empty runuser means no change of user, and startAs() leaves the
 * options untouched. A missing tool or user comes back as text, while a failed chmod or copy
 * throws.
 */
#include "e2e/OrdinaryUser.h"

#include "harness/ChildProcess.h"
#include "harness/Polling.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

const char* const ordinaryUserName = "quillhop-player";

namespace {

namespace fs = std::filesystem;

std::optional<OrdinaryUser> findUser()
{
    // getpwnam() may hand out storage that a later call overwrites, so the two ids are copied out
    // at once.
    const passwd* entry = ::getpwnam(ordinaryUserName);
    if (!entry)
        return std::nullopt;
    return OrdinaryUser{entry->pw_uid, entry->pw_gid};
}

// The checks' own user, made the first time it is needed and kept for later
// runs. Checks running at the same time may all try to make it: whoever comes
// second finds it there, or finds the user list locked and tries again.
std::optional<OrdinaryUser> ordinaryUser(std::string& whyNot)
{
    if (const auto user = findUser())
        return user;
    const std::string useradd = systemProgram("useradd");
    if (useradd.empty()) {
        whyNot = "useradd is not installed (Debian's passwd package)";
        return std::nullopt;
    }
    std::string said;
    // Whether the user exists decides, not useradd's exit status, so a run that lost the race to
    // another process still succeeds. Twenty failures add about 2 seconds of sleep (20 x 100 ms)
    // to the time useradd itself takes.
    for (int attempt = 0; attempt < 20 && !findUser(); ++attempt) {
        ChildProcess::Options make;
        make.arguments = {useradd, "--no-create-home", "--shell", "/usr/sbin/nologin", "--comment",
            "Quillhop's end-to-end checks", ordinaryUserName};
        ChildProcess process(make);
        process.waitForExit(defaultPatience);
        said = process.errors();
        if (!findUser())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (const auto user = findUser())
        return user;
    whyNot = std::string("useradd could not make the user ") + ordinaryUserName + ": " + said;
    return std::nullopt;
}

void setMode(const std::string& path, mode_t mode)
{
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot change the mode of " + path);
}

}

std::string systemProgram(const std::string& name)
{
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"})
        if (::access((folder + name).c_str(), X_OK) == 0)
            return folder + name;
    return std::string();
}

std::string OrdinaryUserGame::prepare(const std::string& game)
{
    if (::geteuid() != 0) {
        found = OrdinaryUser{::getuid(), ::getgid()};
        return "";
    }
    std::string whyNot;
    found = ordinaryUser(whyNot);
    if (!found)
        return whyNot;
    runuser = systemProgram("runuser");
    if (runuser.empty())
        return "runuser is not installed (Debian's util-linux package)";
    copyTheGame(game);
    // The sound library's client keeps its files there, as the user.
    if (::chown(runtime.path().c_str(), found->uid, found->gid) != 0)
        return "cannot give the runtime folder to " + std::string(ordinaryUserName);
    return "";
}

void OrdinaryUserGame::startAs(GameSession::Options& options)
{
    if (runuser.empty())
        return;
    // These go in front, and "--" ends runuser's own options: a caller's argument "x" ends up
    // right after the game's path and so reaches the game.
    options.arguments.insert(options.arguments.begin(), {"-u", ordinaryUserName, "--", programs.file("quillhop")});
    options.program = runuser;
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    options.environment.emplace_back("XDG_RUNTIME_DIR", runtime.path());
}

void OrdinaryUserGame::copyTheGame(const std::string& game)
{
    setMode(programs.path(), 0755);
    // copy_file() throws when the target exists, so for root prepare() can get this far only once
    // per object.
    fs::copy_file(game, programs.file("quillhop"));
    setMode(programs.file("quillhop"), 0755);
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || !*preload)
        return;
    std::istringstream libraries(preload);
    std::string library;
    std::string copies;
    // The index counts empty entries too: "a.so::b.so" becomes preload0.so and preload2.so, in the
    // old order. Numbered names keep libraries of the same file name apart.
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
