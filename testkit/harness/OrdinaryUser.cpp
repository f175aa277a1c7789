/*
 * Looks up one fixed account in the user database and, when it is missing, runs useradd to make
 * it. Success is judged by asking the database again, not by useradd's exit status, so an account
 * made meanwhile by another process counts too. On failure the caller gets an empty optional and
 * the reason in `whyNot`.
 */
#include "harness/OrdinaryUser.h"

#include "harness/ChildProcess.h"

#include <chrono>
#include <thread>

#include <pwd.h>
#include <unistd.h>

const char* const OrdinaryUser::name = "quillhop-player";

namespace {

std::optional<OrdinaryUser> findUser()
{
    // getpwnam hands out storage that a later call may overwrite, so the two ids are copied out at
    // once.
    const passwd* entry = ::getpwnam(OrdinaryUser::name);
    if (!entry)
        return std::nullopt;
    return OrdinaryUser{entry->pw_uid, entry->pw_gid};
}

}

std::string OrdinaryUser::systemProgram(const std::string& program)
{
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"})
        if (::access((folder + program).c_str(), X_OK) == 0)
            return folder + program;
    return std::string();
}

// Checks running at the same time may all try to make it: whoever comes
// second finds it there, or finds the user list locked and tries again.
std::optional<OrdinaryUser> OrdinaryUser::made(std::string& whyNot)
{
    if (const auto user = findUser())
        return user;
    const std::string useradd = systemProgram("useradd");
    if (useradd.empty()) {
        whyNot = "useradd is not installed (Debian's passwd package)";
        return std::nullopt;
    }
    std::string said;
    for (int attempt = 0; attempt < 20 && !findUser(); ++attempt) {
        ChildProcess::Options make;
        make.arguments = {useradd, "--no-create-home", "--shell", "/usr/sbin/nologin", "--comment",
            "Quillhop's end-to-end checks", name};
        ChildProcess process(make);
        process.waitForExit(std::chrono::seconds(20));
        // Overwritten on each attempt: the final message quotes the last failure alone.
        said = process.errors();
        if (!findUser())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (const auto user = findUser())
        return user;
    whyNot = std::string("useradd could not make the user ") + name + ": " + said;
    return std::nullopt;
}
