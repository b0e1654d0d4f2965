#include "platform/standard_streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child, as the descriptors of the test itself must stay as they are: each closed one
// (bit n of closed) is opened on the null device, and an open one is left alone. The child's
// exit code tells which descriptor, if any, was wrong.
int InChild(int closed) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int keep = ::open("/dev/null", O_RDONLY);
        struct stat null {};
        if (keep < 0 || ::fstat(keep, &null) != 0)
            ::_exit(10);
        struct stat before[3] = {};
        for (int fd = 0; fd <= 2; ++fd) {
            if (closed & (1 << fd))
                ::close(fd);
            else if (::fstat(fd, &before[fd]) != 0)
                ::_exit(11);
        }
        if (!OpenClosedStandardStreams())
            ::_exit(12);
        for (int fd = 0; fd <= 2; ++fd) {
            struct stat now {};
            if (::fstat(fd, &now) != 0)
                ::_exit(20 + fd);
            const struct stat& expected = (closed & (1 << fd)) ? null : before[fd];
            if (now.st_dev != expected.st_dev || now.st_ino != expected.st_ino)
                ::_exit(30 + fd);
            if ((closed & (1 << fd)) && (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR)
                ::_exit(40 + fd);
        }
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(StandardStreamsTest, ClosedOnesGoToTheNullDeviceOpenOnesStay) {
    // Every combination: a gap below an open descriptor is the hard case, as open takes the
    // lowest free one.
    for (int closed = 0; closed < 8; ++closed)
        EXPECT_EQ(InChild(closed), 0) << "closed mask " << closed;
}

} // namespace
