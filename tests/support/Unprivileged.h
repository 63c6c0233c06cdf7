#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <type_traits>

namespace TestSupport {

// Runs body as a user without special rights, so that file permissions apply: as root (CI and the
// sandboxes run so) in a forked child that drops to "nobody", otherwise right here. The body's
// result, a trivially copyable value, comes back through a pipe; none when the child failed.
template <class Body>
auto RunUnprivileged(Body body) -> std::optional<decltype(body())> {
    using Result = decltype(body());
    static_assert(std::is_trivially_copyable_v<Result>);
    if (::geteuid() != 0) return body();

    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // Never returns into the test framework.
        ::close(fds[0]);
        constexpr gid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        const Result result = body();
        const bool sent = ::write(fds[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    Result result{};
    const bool got = ::read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

}  // namespace TestSupport
