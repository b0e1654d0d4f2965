#pragma once

// Root passes every permission check, so a test about permissions runs its step as the user
// nobody in a forked child; an ordinary user runs it right here.

#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace testing_user {

struct TUser {
    uid_t Uid;
    gid_t Gid;
};

// The unprivileged account the system keeps for exactly this.
inline std::optional<TUser> Nobody() {
    const passwd* entry = ::getpwnam("nobody");
    if (entry == nullptr)
        return std::nullopt;
    return TUser{entry->pw_uid, entry->pw_gid};
}

// Answers the step's result, or nothing when no ordinary user can be taken. The result travels
// back as the child's exit status, so it must be a bool or an enumeration of small values.
template <typename TStep> auto AsOrdinaryUser(TStep step) -> std::optional<decltype(step())> {
    using TResult = decltype(step());
    static_assert(std::is_same_v<TResult, bool> || std::is_enum_v<TResult>);
    if (::geteuid() != 0)
        return step();
    const std::optional<TUser> nobody = Nobody();
    if (!nobody)
        return std::nullopt;
    // An exit status no result takes: the child could not become nobody.
    constexpr int NotDropped = 255;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->Gid) != 0 ||
            ::setuid(nobody->Uid) != 0)
            ::_exit(NotDropped);
        ::_exit(static_cast<int>(step()));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == NotDropped)
        return std::nullopt;
    return static_cast<TResult>(WEXITSTATUS(status));
}

} // namespace testing_user
