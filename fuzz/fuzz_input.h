#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Takes a fuzzer's bytes apart: small numbers from the front, texts up to a separator byte.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size)
        : FRest(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const noexcept { return FRest.empty(); }

    // The next byte; 0 once the input is used up, so every input decodes to something.
    unsigned char Byte() {
        if (FRest.empty())
            return 0;
        const auto b = static_cast<unsigned char>(FRest.front());
        FRest.remove_prefix(1);
        return b;
    }

    // An integer in [low, high] from one byte.
    int Int(int low, int high) { return low + Byte() % (high - low + 1); }

    // The bytes up to the next 0xFF, which is dropped. 0xFF is neither a lead nor a trail byte
    // of CP932, so a text taken this way can still hold every character the system meets.
    std::string Text() {
        const std::size_t end = FRest.find('\xFF');
        const std::string text(FRest.substr(0, end));
        FRest.remove_prefix(end == std::string_view::npos ? FRest.size() : end + 1);
        return text;
    }

    std::string Rest() {
        const std::string rest(FRest);
        FRest = {};
        return rest;
    }

private:
    std::string_view FRest;
};

// A broken property is a finding: abort, so the fuzzer keeps the input and CI fails.
inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}
