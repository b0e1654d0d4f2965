// Saving and opening a set file with a 10 MB site list, against a floor that writes and reads
// the same bytes with the same atomic writer and whole-file reader and does nothing else.
// Usage: set_file_bench [benchmark flags] [folder]   (default: the system's temporary folder;
// pass /dev/shm to leave the disk out).

#include "docs/set_file.h"
#include "platform/cp932.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Times four loops over one shared set file of about 10 MB: each set file call is paired with a
// floor loop that moves the same bytes through the plain file functions. Each benchmark prepares
// what it needs before its loop and deletes its file after it, so any one can run alone under a
// filter. The folder is read when a benchmark runs, so main can still replace it after the
// benchmarks are registered.
std::filesystem::path Folder = std::filesystem::temp_directory_path();

TSetFile MakeSetFile() {
    const std::string name = Sjis("ソフト紹介");
    const std::string exp = Sjis("＝表示ソフトの説明＝");
    TSetFile setFile;
    // The size is tested before each line is added, so the list ends on a whole line and passes
    // 10,000,000 bytes by less than one line.
    for (int i = 0; setFile.SiteList.size() < 10'000'000; ++i) {
        const std::string number = std::to_string(i);
        setFile.SiteList.append(name).append(number).append(",http://example.jp/");
        setFile.SiteList.append(number).append("/,").append(exp).append(",{$RunningFolder}out/");
        setFile.SiteList.append(number).append("\r\n");
    }
    return setFile;
}

const TSetFile& SetFile() {
    static const TSetFile setFile = MakeSetFile();
    return setFile;
}

std::filesystem::path PathOf(const char* name) {
    return Folder / name;
}

void Finish(benchmark::State& state) {
    // Counts the site list's bytes, not the file's, so a benchmark and its floor divide the same
    // amount by their times.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(SetFile().SiteList.size()));
}

void BM_WriteSetFile(benchmark::State& state) {
    const std::filesystem::path path = PathOf("quastor-bench-set.vqk");
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteSetFile(path, SetFile()));
    }
    Finish(state);
    DeleteFile(path);
}

void BM_WriteFloor(benchmark::State& state) {
    const std::filesystem::path path = PathOf("quastor-bench-floor.vqk");
    // Going through the set file writer first gives the floor exactly the bytes that writer
    // produces.
    WriteSetFile(path, SetFile());
    std::string bytes;
    ReadWholeFile(path, bytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteWholeFileAtomic(path, bytes));
    }
    Finish(state);
    DeleteFile(path);
}

void BM_ReadSetFile(benchmark::State& state) {
    const std::filesystem::path path = PathOf("quastor-bench-set.vqk");
    WriteSetFile(path, SetFile());
    for (auto _ : state) {
        // A new object per pass keeps allocating and freeing the list inside the measured time.
        TSetFile back;
        benchmark::DoNotOptimize(ReadSetFile(path, back));
        benchmark::DoNotOptimize(back.SiteList.data());
    }
    Finish(state);
    DeleteFile(path);
}

void BM_ReadFloor(benchmark::State& state) {
    const std::filesystem::path path = PathOf("quastor-bench-floor.vqk");
    WriteSetFile(path, SetFile());
    for (auto _ : state) {
        std::string bytes;
        benchmark::DoNotOptimize(ReadWholeFile(path, bytes));
        benchmark::DoNotOptimize(bytes.data());
    }
    Finish(state);
    DeleteFile(path);
}

BENCHMARK(BM_WriteSetFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSetFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the benchmark flags it knows from argv, so what is left first is the
    // folder.
    if (argc > 1) {
        Folder = argv[1];
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
