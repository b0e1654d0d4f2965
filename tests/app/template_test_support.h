#pragma once

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#ifdef _WIN32
#include "platform/wide_path.h"
#include "platform/write_steps.h"

#include <cerrno>
#include <cstring>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

// Raw bytes of a file, for comparing what the tool wrote or left alone.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, to see that a failed write left nothing behind.
inline std::set<std::string> Entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

#ifdef _WIN32
// A folder this process cannot write into for as long as the guard lives. Windows makes files in
// a folder whatever its read-only attribute says, so the writer's first step fails there instead,
// with the answer a folder without the right to write gives.
class TUnwritableFolder {
public:
    explicit TUnwritableFolder(const std::filesystem::path& folder) {
        Prefix() = NarrowText(std::filesystem::absolute(folder).make_preferred().wstring()) + "\\";
        SetWriteStepHook(&Refuse);
    }
    ~TUnwritableFolder() { SetWriteStepHook(nullptr); }
    TUnwritableFolder(const TUnwritableFolder&) = delete;
    TUnwritableFolder& operator=(const TUnwritableFolder&) = delete;

private:
    static std::string& Prefix() {
        static std::string prefix;
        return prefix;
    }
    static int Refuse(TWriteStep step, const char* path) {
        const std::string& prefix = Prefix();
        const bool inside = _strnicmp(path, prefix.c_str(), prefix.size()) == 0;
        return inside && step == TWriteStep::Write ? EACCES : 0;
    }
};
#else
// A folder this process cannot write into for as long as the guard lives: read-only, and,
// because permission bits do not bind root, with every file write capped at no bytes.
class TUnwritableFolder {
public:
    explicit TUnwritableFolder(std::filesystem::path folder) : FFolder(std::move(folder)) {
        std::filesystem::permissions(FFolder, std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_exec);
        if (::geteuid() == 0) {
            ::getrlimit(RLIMIT_FSIZE, &FSaved);
            FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = FSaved;
            none.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &none);
            FCapped = true;
        }
    }
    ~TUnwritableFolder() {
        if (FCapped) {
            ::setrlimit(RLIMIT_FSIZE, &FSaved);
            std::signal(SIGXFSZ, FOldHandler);
        }
        std::filesystem::permissions(FFolder, std::filesystem::perms::owner_all);
    }
    TUnwritableFolder(const TUnwritableFolder&) = delete;
    TUnwritableFolder& operator=(const TUnwritableFolder&) = delete;

private:
    std::filesystem::path FFolder;
    rlimit FSaved{};
    void (*FOldHandler)(int) = nullptr;
    bool FCapped = false;
};
#endif
