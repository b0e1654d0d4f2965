/*
 * Turns a command line into a TParsedOptions: the options as set, and the first mistake met.
 * ParseBatchOptions walks the arguments in order, sorts them into file names, long options and
 * bundles of short letters, and looks each option up in Rules. Both spellings lead to the long
 * name, which TParser::Apply converts and stores. A mistake is noted without ending the walk, so
 * options may hold unusable values once Error is set. Rules on how options combine are checked
 * after the walk, so they do not depend on the order typed.
 */
#include "batch/options.h"

#include "docs/set_file.h"
#include "platform/cp932.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// One row of Rules. A row only makes an option known; what it does is in TParser::Apply, which
// needs a branch for the same name.
struct TOptionRule {
    std::string_view Name;
    // Decides whether the following argument is consumed. With a wrong false here, the 5 of
    // "--links 5" would be taken for a file name.
    bool TakesValue;
    // The one-letter spelling, for the options a command line uses most; 0 for none.
    char Short = 0;
};

// -n is --check as it is the dry run of make and rsync.
constexpr TOptionRule Rules[] = {
    {"--templates", true},     {"--link-template", true},  {"--page-template", true},
    {"--links", true, 'l'},    {"--pages", true, 'p'},     {"--stem", true},
    {"--memory", false},       {"--running-folder", true}, {"--seed", true, 's'},
    {"--check", false, 'n'},   {"--preview", true},        {"--quiet", false, 'q'},
    {"--verbose", false, 'v'}, {"--summary", true},        {"--sync", false},
    {"--help", false, 'h'},    {"--version", false, 'V'},  {"--force", false},
    {"--encoding", true},      {"--jobs", true, 'j'},      {"--no-memory", false},
    {"--preview-bytes", true},
};

// The name must match in full and in case; a shortened one is not accepted, only used by
// NearestOption for a suggestion.
const TOptionRule* FindRule(std::string_view name) {
    for (const TOptionRule& rule : Rules)
        if (rule.Name == name)
            return &rule;
    return nullptr;
}

// Case matters: -v is --verbose and -V is --version.
const TOptionRule* FindShortRule(char letter) {
    for (const TOptionRule& rule : Rules)
        if (rule.Short == letter)
            return &rule;
    return nullptr;
}

// Edits from one to the other, a swap of two neighbours counting one: the usual slips.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b, so the
    // answer ends up in the last cell.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The three ways to reach a cell are dropping a character of a, adding one of b, or
            // replacing one, which is free when they are equal.
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The swap: for "--pgaes" and "--pages", d[5][5] becomes d[3][3] + 1 = 1, where two
            // replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string UnknownOption(std::string_view arg) {
    std::string message = Sjis("不明なオプションです: ") + Utf8ToCp932(arg);
    // Only the part before "=" is compared, or a long value would push every option out of reach.
    // Without "=" find gives npos and the whole argument is kept.
    const std::string nearest = NearestOption(arg.substr(0, arg.find('=')));
    if (!nearest.empty())
        message += Sjis("\nもしかして ") + nearest + Sjis(" ですか？");
    return message;
}

// True only when the whole text is one number that fits T. from_chars skips no blanks and takes no
// plus sign; "12x" stops early and an overflow sets the error, so both are refused.
template <typename T> bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// Converts option values and stores them in the result it was given, which must outlive it.
class TParser {
public:
    explicit TParser(TParsedOptions& result) : FResult(result), FOptions(result.Options) {}

    // Expects a long name from Rules; any other falls through unnoticed. A repeated option
    // overwrites the earlier one, so the last wins, also between --memory and --no-memory or
    // --quiet and --verbose, which share a field.
    void Apply(std::string_view name, const std::string& value) {
        if (name == "--templates")
            FOptions.TemplatesFile = PathOfBytes(value);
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
        else if (name == "--no-memory")
            FOptions.Memory = false;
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
        else if (name == "--preview-bytes")
            FOptions.PreviewBytes = Utf8ToCp932(value);
        else if (name == "--quiet")
            FOptions.Verbosity = TVerbosity::Quiet;
        else if (name == "--verbose")
            FOptions.Verbosity = TVerbosity::Verbose;
        else if (name == "--summary")
            FOptions.Summary = Summary(value);
        else if (name == "--sync")
            FOptions.Sync = true;
        else if (name == "--jobs")
            FOptions.Jobs = Jobs(value);
        else if (name == "--help")
            FOptions.Help = true;
        else if (name == "--version")
            FOptions.Version = true;
    }

    // The first message stays, as later mistakes may only follow from it.
    void Fail(const std::string& message) {
        if (FResult.Error.empty())
            FResult.Error = message;
    }

private:
    // The message spells the limits out, so it must change along with MinCount and MaxCount.
    int Count(std::string_view name, const std::string& value) {
        int count = 0;
        // The window's limits, which a set file's counts are kept within too.
        if (!ParseWhole(value, count) || count < TSetFile::MinCount || count > TSetFile::MaxCount)
            Fail(Utf8ToCp932(name) + Sjis(" には 1 から 999 までの整数を指定してください: ") +
                 Utf8ToCp932(value));
        return count;
    }

    // Spellings are matched in lower case only. An unknown one still returns Auto, with the error
    // recorded.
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

    TSummaryFormat Summary(const std::string& value) {
        if (value == "json")
            return TSummaryFormat::Json;
        if (value != "text")
            Fail(Sjis("--summary には text か json を指定してください: ") + Utf8ToCp932(value));
        return TSummaryFormat::Text;
    }

    // More writers than this only wait on one another and on the disk.
    static constexpr int MaxJobs = 64;

    int Jobs(const std::string& value) {
        int jobs = 0;
        if (!ParseWhole(value, jobs) || jobs < 1 || jobs > MaxJobs)
            Fail(Sjis("--jobs には 1 から 64 までの整数を指定してください: ") + Utf8ToCp932(value));
        return jobs;
    }

    // The type is unsigned, so from_chars refuses "-1" instead of wrapping it round to a huge
    // seed.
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

// One argument of bundled short options ("-qn", "-s5", "-s" with the value after it). i is the
// argument's index and moves past a value taken from the next one.
void ParseShortOptions(const std::vector<std::string>& args, std::size_t& i, TParser& parser) {
    // Refers to the element of args, not to a place that moves with i, so it stays valid after ++i
    // below.
    const std::string& arg = args[i];
    for (std::size_t at = 1; at < arg.size(); ++at) {
        const TOptionRule* rule = FindShortRule(arg[at]);
        if (!rule) {
            // Told whole: "-check" and "-version" are long options short of a dash more
            // likely than letters.
            parser.Fail(UnknownOption(arg));
            return;
        }
        // A letter without a value lets the bundle go on: "-qs5" applies --quiet, then gives "5"
        // to --seed.
        if (!rule->TakesValue) {
            parser.Apply(rule->Name, {});
            continue;
        }
        // All that is left of the argument is the value, an equals sign included: "-s=5" passes
        // "=5", which is no number.
        if (at + 1 < arg.size()) {
            parser.Apply(rule->Name, arg.substr(at + 1));
        } else if (i + 1 < args.size()) {
            parser.Apply(rule->Name, args[++i]);
        } else {
            parser.Fail(std::string("-") + arg[at] + Sjis(" には値が必要です"));
        }
        // The rest of the argument was the value; going on would look up the 5 of "-s5" as an
        // option.
        return;
    }
}

} // namespace

// Gives the long name closest to what was typed, or an empty string when none is close enough.
std::string NearestOption(std::string_view typed) {
    // A single dash before a long name is the likeliest slip of all.
    // Built step by step: GCC 12 warns falsely on an insert at the front.
    std::string name;
    if (typed.size() > 2 && typed[0] == '-' && typed[1] != '-')
        name.push_back('-');
    name.append(typed);
    std::string_view best;
    std::size_t bestDistance = std::string::npos;
    for (const TOptionRule& rule : Rules) {
        std::size_t distance = EditDistance(name, rule.Name);
        // The start of a longer name ("--run") is meant for it, however much is left out.
        if (name.size() > 4 && name.size() < rule.Name.size() && rule.Name.starts_with(name))
            distance = 1;
        // Strictly less, so on a tie the earlier row of Rules stays: "--pre" begins both preview
        // options and gets "--preview".
        if (distance < bestDistance) {
            best = rule.Name;
            bestDistance = distance;
        }
    }
    // Beyond two edits, or half the name, another option was not what was meant.
    const std::size_t letters = name.size() > 2 ? name.size() - 2 : 0;
    // "--jab" is two edits from "--jobs", but 4 is more than its 3 letters, so nothing is
    // suggested. A name already typed correctly is not offered back.
    if (best == typed || bestDistance > 2 || bestDistance * 2 > letters)
        return {};
    return std::string(best);
}

TParsedOptions ParseBatchOptions(const std::vector<std::string>& args) {
    TParsedOptions result;
    TParser parser(result);
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short for an option and counts as a file name, the one that stands for
        // standard input. After "--" everything is a file name, even with a dash in front.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] != '-') {
            ParseShortOptions(args, i, parser);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const TOptionRule* rule = FindRule(name);
        if (!rule) {
            parser.Fail(UnknownOption(arg));
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            // An equals sign is refused here even with nothing after it, as in "--quiet=".
            if (!rule->TakesValue) {
                parser.Fail(Utf8ToCp932(name) + Sjis(" は値を取りません"));
                continue;
            }
            // Only the first "=" divides, so a value may contain more. "--stem=" passes an empty
            // value, which still counts as given and overrides the set file's stem.
            value = arg.substr(equals + 1);
        } else if (rule->TakesValue) {
            if (i + 1 >= args.size()) {
                parser.Fail(Utf8ToCp932(name) + Sjis(" には値が必要です"));
                continue;
            }
            // Taken whatever it looks like: in "--stem --check" the stem is "--check" and no check
            // is asked for.
            value = args[++i];
        }
        parser.Apply(name, value);
    }
    const TBatchOptions& options = result.Options;
    // Returns before the checks below, so that --help alone is not refused for want of a file.
    if (options.Help || options.Version)
        return result;
    // Fail keeps the first message, so a mistake found in the walk is told ahead of these.
    if (options.Preview && options.PreviewBytes)
        parser.Fail(Sjis("--preview と --preview-bytes は同時に指定できません"));
    if (options.Check && options.IsPreview())
        parser.Fail(Sjis("--check と --preview は同時に指定できません"));
    if (options.Summary == TSummaryFormat::Json && (options.Check || options.IsPreview()))
        parser.Fail(Sjis("--summary json は書き出すときだけ指定できます"));
    // File is set only when exactly one name was given; otherwise Error is certain to hold a
    // message.
    if (files.empty())
        parser.Fail(Sjis("セットファイルかサイトリストのファイルを指定してください"));
    else if (files.size() > 1)
        parser.Fail(Sjis("ファイルは１つだけ指定してください: ") + Utf8ToCp932(files[1]));
    else
        result.Options.File = PathOfBytes(files.front());
    return result;
}
