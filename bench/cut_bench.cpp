#include "platform/cp932.h"
#include "text/mbstring.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t LineBytes = 100; // CR LF included: 100,000 lines make 10 MB

// A site list as users keep them: name, URL, description and folder, with double-byte
// characters whose trail bytes look like separators ("ソ" ends in a backslash, "＝" in a lead
// byte), so the walk has to step over them.
std::string MakeSiteList(std::int64_t lines) {
    const std::string name = Sjis("ソフト紹介");
    const std::string exp = Sjis("＝表示ソフトの説明＝");
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * LineBytes);
    for (std::int64_t i = 0; i < lines; ++i) {
        const std::string number = std::to_string(i);
        std::string line = name + number + ",http://example.jp/" + number + "/," + exp +
                           ",{$RunningFolder}/out/" + number;
        line.resize(LineBytes - 2, 'x');
        text += line;
        text += "\r\n";
    }
    return text;
}

void Finish(benchmark::State& state, std::size_t bytes, std::int64_t pieces) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_CutLineView(benchmark::State& state) {
    const std::string text = MakeSiteList(state.range(0));
    std::int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        std::string_view rest = text;
        while (!rest.empty()) {
            benchmark::DoNotOptimize(CutLine(rest));
            ++lines;
        }
    }
    Finish(state, text.size(), lines);
}

void BM_CutTokenView(benchmark::State& state) {
    const std::string text = MakeSiteList(state.range(0));
    std::int64_t tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        std::string_view rest = text;
        while (!rest.empty()) {
            benchmark::DoNotOptimize(CutToken(rest, ",\r\n"));
            ++tokens;
        }
    }
    Finish(state, text.size(), tokens);
}

// The site parser's way: lines off the whole text through the view, fields off each short line
// through the in/out string.
void BM_CutLineViewThenTokenString(benchmark::State& state) {
    const std::string text = MakeSiteList(state.range(0));
    std::int64_t tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        std::string_view rest = text;
        while (!rest.empty()) {
            std::string line = CutLine(rest);
            while (!line.empty()) {
                benchmark::DoNotOptimize(CutToken(line, ","));
                ++tokens;
            }
        }
    }
    Finish(state, text.size(), tokens);
}

// The in/out string moves the rest of the text on every cut, so over a whole text it grows with
// the square of the size; kept small here to show why the view overloads exist.
void BM_CutLineString(benchmark::State& state) {
    const std::string text = MakeSiteList(state.range(0));
    std::int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        std::string rest = text;
        while (!rest.empty()) {
            benchmark::DoNotOptimize(CutLine(rest));
            ++lines;
        }
    }
    Finish(state, text.size(), lines);
}

} // namespace

BENCHMARK(BM_CutLineView)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutTokenView)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutLineViewThenTokenString)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutLineString)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
