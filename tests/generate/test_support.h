#pragma once

#include "generate/random.h"
#include "platform/casefold.h"
#include "text/light_strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

// The store of first pages written plainly: one line per URL, the URL matched whole ignoring
// letter case against the URLs kept beside the lines, the value's CR LF pairs deleted as
// SetValue deletes them.
class TPlainPageStore {
public:
    explicit TPlainPageStore(TLightStrings& store) : FStore(store) { FStore.Clear(); }
    void Set(std::string_view url, std::string_view value) {
        std::string line = std::string(url) + FStore.Separator();
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            else
                line += value[i];
        }
        for (std::size_t i = 0; i < FUrls.size(); ++i) {
            if (SameTextIgnoreCase(FUrls[i], url)) {
                FStore.Put(static_cast<int>(i), line);
                return;
            }
        }
        FUrls.emplace_back(url);
        FStore.Add(line);
    }

private:
    TLightStrings& FStore;
    std::vector<std::string> FUrls;
};

// Answers a fixed list of draws (each taken modulo the bound) and records the bounds asked for.
class TScriptedRandom final : public TRandomSource {
public:
    explicit TScriptedRandom(std::vector<int> answers = {}) : FAnswers(std::move(answers)) {}
    int Below(int bound) override {
        Bounds.push_back(bound);
        const int answer = FNext < FAnswers.size() ? FAnswers[FNext++] : 0;
        return bound <= 1 ? 0 : answer % bound;
    }
    std::vector<int> Bounds;

private:
    std::vector<int> FAnswers;
    std::size_t FNext = 0;
};

// A fresh folder below the system's temporary folder, removed with everything in it.
class TTempFolder {
public:
    TTempFolder() {
        std::random_device device;
        FPath = std::filesystem::temp_directory_path() /
                ("quastor-generate-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(FPath);
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // The folder as the system names it, ending in the delimiter; temporary paths are ASCII.
    std::string Name() const { return FPath.string() + "/"; }

private:
    std::filesystem::path FPath;
};

// Pearson's statistic of observed counts against expected probabilities.
inline double ChiSquare(const std::map<std::string, int>& observed,
                        const std::map<std::string, double>& expected, int trials) {
    double sum = 0;
    for (const auto& [outcome, probability] : expected) {
        const auto found = observed.find(outcome);
        const double seen = found == observed.end() ? 0.0 : found->second;
        const double wanted = probability * trials;
        sum += (seen - wanted) * (seen - wanted) / wanted;
    }
    return sum;
}

// Upper 0.1% points of the chi-square distribution, by degrees of freedom: a correct sampler
// with a fixed seed passes, a biased one is far beyond.
inline double ChiSquareLimit(std::size_t degrees) {
    static constexpr double Limits[] = {0,      10.828, 13.816, 16.266, 18.467, 20.515,
                                        22.458, 24.322, 26.124, 27.877, 29.588, 31.264,
                                        32.909, 34.528, 36.123, 37.697, 39.252, 40.790,
                                        42.312, 43.820, 45.315, 46.797, 48.268, 49.728};
    if (degrees < std::size(Limits))
        return Limits[degrees];
    // Wilson and Hilferty's cube-root approximation, within a fraction of a percent from here
    // on; 3.090 is the upper 0.1% point of the standard normal.
    const double k = static_cast<double>(degrees);
    const double a = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - a + 3.090 * std::sqrt(a), 3);
}
