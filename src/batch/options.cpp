#include "batch/options.h"

#include "docs/set_file.h"
#include "platform/cp932.h"

#include <charconv>
#include <string_view>

namespace {

struct TOptionRule {
    std::string_view Name;
    bool TakesValue;
};

constexpr TOptionRule Rules[] = {
    {"--templates", true}, {"--link-template", true},  {"--page-template", true},
    {"--links", true},     {"--pages", true},          {"--stem", true},
    {"--memory", false},   {"--running-folder", true}, {"--seed", true},
    {"--check", false},    {"--preview", true},        {"--quiet", false},
    {"--sync", false},     {"--help", false},          {"--version", false},
    {"--force", false},    {"--encoding", true},
};

const TOptionRule* FindRule(std::string_view name) {
    for (const TOptionRule& rule : Rules)
        if (rule.Name == name)
            return &rule;
    return nullptr;
}

template <typename T> bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

class TParser {
public:
    explicit TParser(TParsedOptions& result) : FResult(result), FOptions(result.Options) {}

    void Apply(std::string_view name, const std::string& value) {
        if (name == "--templates")
            FOptions.TemplatesFile = Utf8ToCp932(value);
        else if (name == "--link-template")
            FOptions.LinkTemplate = Utf8ToCp932(value);
        else if (name == "--page-template")
            FOptions.PageTemplate = Utf8ToCp932(value);
        else if (name == "--links")
            FOptions.Links = Count(name, value);
        else if (name == "--pages")
            FOptions.Pages = Count(name, value);
        else if (name == "--stem")
            FOptions.Stem = Utf8ToCp932(value);
        else if (name == "--memory")
            FOptions.Memory = true;
        else if (name == "--running-folder")
            FOptions.RunningFolder = Utf8ToCp932(value);
        else if (name == "--seed")
            FOptions.Seed = Seed(value);
        else if (name == "--check")
            FOptions.Check = true;
        else if (name == "--force")
            FOptions.Force = true;
        else if (name == "--encoding")
            FOptions.Encoding = Encoding(value);
        else if (name == "--preview")
            FOptions.Preview = Utf8ToCp932(value);
        else if (name == "--quiet")
            FOptions.Quiet = true;
        else if (name == "--sync")
            FOptions.Sync = true;
        else if (name == "--help")
            FOptions.Help = true;
        else if (name == "--version")
            FOptions.Version = true;
    }

    void Fail(const std::string& message) {
        if (FResult.Error.empty())
            FResult.Error = message;
    }

private:
    int Count(std::string_view name, const std::string& value) {
        int count = 0;
        // The window's limits, which a set file's counts are kept within too.
        if (!ParseWhole(value, count) || count < TSetFile::MinCount || count > TSetFile::MaxCount)
            Fail(Utf8ToCp932(name) + Sjis(" には 1 から 999 までの整数を指定してください: ") +
                 Utf8ToCp932(value));
        return count;
    }

    TInputEncoding Encoding(const std::string& value) {
        if (value == "cp932")
            return TInputEncoding::Cp932;
        if (value == "utf-8" || value == "utf8")
            return TInputEncoding::Utf8;
        if (value != "auto")
            Fail(Sjis("--encoding には cp932、utf-8、auto のどれかを指定してください: ") +
                 Utf8ToCp932(value));
        return TInputEncoding::Auto;
    }

    std::uint64_t Seed(const std::string& value) {
        std::uint64_t seed = 0;
        if (!ParseWhole(value, seed))
            Fail(Sjis("--seed には 0 から 18446744073709551615 までの整数を指定してください: ") +
                 Utf8ToCp932(value));
        return seed;
    }

    TParsedOptions& FResult;
    TBatchOptions& FOptions;
};

} // namespace

TParsedOptions ParseBatchOptions(const std::vector<std::string>& args) {
    TParsedOptions result;
    TParser parser(result);
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const TOptionRule* rule = FindRule(name);
        if (!rule) {
            parser.Fail(Sjis("不明なオプションです: ") + Utf8ToCp932(arg));
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!rule->TakesValue) {
                parser.Fail(Utf8ToCp932(name) + Sjis(" は値を取りません"));
                continue;
            }
            value = arg.substr(equals + 1);
        } else if (rule->TakesValue) {
            if (i + 1 >= args.size()) {
                parser.Fail(Utf8ToCp932(name) + Sjis(" には値が必要です"));
                continue;
            }
            value = args[++i];
        }
        parser.Apply(name, value);
    }
    const TBatchOptions& options = result.Options;
    if (options.Help || options.Version)
        return result;
    if (options.Check && options.Preview)
        parser.Fail(Sjis("--check と --preview は同時に指定できません"));
    if (files.empty())
        parser.Fail(Sjis("セットファイルかサイトリストのファイルを指定してください"));
    else if (files.size() > 1)
        parser.Fail(Sjis("ファイルは１つだけ指定してください: ") + Utf8ToCp932(files[1]));
    else
        result.Options.File = Utf8ToCp932(files.front());
    return result;
}
