#include "platform/standard_streams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// A program started without a console (a scheduled task, a GUI parent) has no standard
// handles, and the C runtime's streams are then tied to nothing: each is opened on the null
// device, so that a write to it goes nowhere instead of failing or landing elsewhere. The
// descriptors are not probed one by one: the runtime may treat a bad one as a fatal misuse.
bool OpenClosedStandardStreams() {
    struct TStream {
        DWORD Handle;
        std::FILE* Stream;
        const char* Mode;
    };
    const TStream streams[] = {{STD_INPUT_HANDLE, stdin, "r"},
                               {STD_OUTPUT_HANDLE, stdout, "w"},
                               {STD_ERROR_HANDLE, stderr, "w"}};
    bool all = true;
    for (const TStream& s : streams) {
        const HANDLE handle = ::GetStdHandle(s.Handle);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::_fileno(s.Stream) >= 0)
            continue;
        std::FILE* reopened = nullptr;
        if (::freopen_s(&reopened, "NUL", s.Mode, s.Stream) != 0)
            all = false;
    }
    return all;
}

void SetBinaryStream(std::FILE* stream) {
    const int fd = ::_fileno(stream);
    if (fd >= 0) {
        std::fflush(stream);
        ::_setmode(fd, _O_BINARY);
    }
}
