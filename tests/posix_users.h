#pragma once

// POSIX only: running part of a test in a child process, as another user.

#include <grp.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace qor::test {

inline constexpr uid_t Nobody = 65534;
inline constexpr uid_t Stranger = 65533;
inline constexpr uid_t ThirdUser = 65532;
// A group that none of the users above is in, unless a test puts one there.
inline constexpr gid_t SharedGroup = 65531;

// The body's exit status, from a child process, so that limits and a change
// of user stay out of the test process; 128 and the signal when one ended it.
inline int inChildProcess(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Root may write where the file modes forbid it, so tests of those modes run
// as an unprivileged user.
inline bool dropRoot()
{
    if (::geteuid() != 0) return true;
    return ::setresgid(Nobody, Nobody, Nobody) == 0 && ::setresuid(Nobody, Nobody, Nobody) == 0;
}

// Becomes the user, with a group of the user's own number and, when given,
// a second group that the user is a member of.
inline bool becomeUser(uid_t user, gid_t memberOf = 0)
{
    const gid_t groups[] = {memberOf};
    return ::setgroups(memberOf != 0 ? 1 : 0, groups) == 0 && ::setresgid(user, user, user) == 0 &&
           ::setresuid(user, user, user) == 0;
}

// The text the body returns in a child process that has become another
// user, Nobody unless `become` makes it another, which gives up after five
// seconds rather than hang.
inline std::string textAsUser(const std::function<std::string()>& body,
                              const std::function<bool()>& become = dropRoot)
{
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(5);
        const std::string text = become() ? body() : "cannot drop root";
        [[maybe_unused]] auto written = ::write(channel[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return text;
}

}  // namespace qor::test
