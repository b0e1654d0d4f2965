#include "platform/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool OpenClosedStandardStreams() {
    bool all = true;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is taken, which is this one: the lower ones are open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened == fd)
            continue;
        if (opened >= 0)
            ::close(opened);
        all = false;
    }
    return all;
}

void SetBinaryStream(std::FILE*) {}
