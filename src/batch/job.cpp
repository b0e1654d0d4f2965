#include "batch/job.h"

#include "docs/set_file.h"
#include "docs/template_file.h"
#include "generate/output_stem.h"
#include "platform/app_folders.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/safety_file.h"
#include "platform/system_error.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"
#include "text/utf8_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// A dot is never part of a double-byte character, in CP932 or UTF-8, so the last one found in
// the name's bytes starts its extension.
bool IsSetFileName(const std::filesystem::path& fileName) {
    const std::string name = PathBytes(fileName.filename());
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && SameTextIgnoreCase(name.substr(dot), ".vqk");
}

struct TTemplateChoice {
    const TLightStrings& Library;
    std::string_view Kind; // UTF-8, for the messages
    std::optional<std::string> Name;
};

// The name of the first template, as the window's combo box lists the names: empty ones
// skipped. Empty when the library has none.
std::string FirstName(const TLightStrings& library) {
    std::string names = library.GetNames("\r\n");
    return CutLine(names);
}

// The named template, or the first one of the library when no name is given, as the window
// shows the first template of each kind at start-up.
bool ChooseTemplate(const TTemplateChoice& choice, const std::filesystem::path& templatesFile,
                    std::string& text, TJobLoad& load) {
    std::string& error = load.Error;
    const std::string name = choice.Name ? *choice.Name : FirstName(choice.Library);
    if (!choice.Name && name.empty()) {
        error = Sjis("テンプレートファイルに") + Sjis(choice.Kind) + Sjis("がありません: ");
        load.ErrorFile = templatesFile;
        return false;
    }
    if (choice.Library.IndexOfName(name) < 0) {
        error = Sjis(choice.Kind) + Sjis("が見つかりません: ") + name;
        return false;
    }
    text = UnescapeLineBreaks(choice.Library.GetValue(name));
    return true;
}

// Read as bytes whatever stdio would make of line breaks, as a file is.
bool ReadStandardInput(std::string& bytes) {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        bytes.append(buffer, n);
    return std::ferror(stdin) == 0;
}

// The box texts break lines with CR LF; a console takes LF.
std::string ConsoleText(const std::string& message) {
    std::string text;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\r' || i + 1 >= message.size() || message[i + 1] != '\n')
            text.push_back(message[i]);
    }
    return text;
}

std::string ReadMessage(std::string_view kind, std::string_view path, const TFileRead& read) {
    return ConsoleText(FileReadMessage(Sjis(kind), path, read));
}

std::optional<std::string> NameOrNothing(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    return name;
}

// A file whose save was cut off holds part of it, which a run must never take for a list or a
// library; the window offers the whole version back when it opens the file.
bool RefuseCutSave(const std::filesystem::path& file, TJobLoad& load) {
    if (!HasSafetyFile(file))
        return false;
    load.Error = Sjis("前回の保存が途中で止まったファイルです。ウィンドウで開くと、保存する前の"
                      "内容に戻せます: ");
    load.Error += FileNameMark;
    load.ErrorFile = file;
    load.Damaged = true;
    return true;
}

} // namespace

TGenerateInput TBatchJob::Input() const {
    TGenerateInput input;
    input.SiteList = SiteList;
    input.LinkTemplate = LinkTemplate;
    input.PageTemplate = PageTemplate;
    input.OutputStem = Stem;
    input.LinksPerPage = Links;
    input.PagesPerSite = Pages;
    input.MemoryMode = Memory;
    input.RunningFolder = RunningFolder;
    return input;
}

std::string AsEditorText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32);
    // Whole pieces between line breaks at a time: a site list may be megabytes long.
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        text.append(bytes.substr(start, i - start)).append("\r\n");
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    text.append(bytes.substr(start));
    return text;
}

std::string AsEditorText(std::string&& bytes) {
    // Line by line with memchr: each line's LF must follow its CR, and no CR may come sooner.
    const std::string_view text = bytes;
    std::size_t start = 0;
    while (start < text.size()) {
        const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        const void* cr = std::memchr(text.data() + start, '\r', end - start);
        const bool crLf =
            lf != nullptr && end > start && text[end - 1] == '\r' && cr == text.data() + end - 1;
        if (!(crLf || (lf == nullptr && cr == nullptr)))
            return AsEditorText(text);
        start = end + 1;
    }
    return std::move(bytes);
}

TJobLoad LoadBatchJob(const TBatchOptions& options) {
    TJobLoad load;
    TBatchJob& job = load.Job;
    TSetFile setFile;
    std::string bytes;
    bool isSetFile = false;
    if (options.File == StandardInputName) {
        if (!ReadStandardInput(bytes)) {
            load.Error = Sjis("標準入力を読み込めません");
            return load;
        }
        // Standard input has no name to tell a set file by, so its key tells.
        const TFileRead read = ParseSetFile(bytes, setFile);
        if (read.State == TReadState::Damaged) {
            load.Error = ReadMessage("セットファイル", Sjis("標準入力"), read);
            load.Damaged = true;
            return load;
        }
        isSetFile = read.Whole();
    } else if (DirectoryExists(options.File)) {
        load.Error =
            Sjis("フォルダです。セットファイルかサイトリストのファイルを指定してください: ");
        load.ErrorFile = options.File;
        return load;
    } else if (!FileExists(options.File)) {
        load.Error = Sjis("ファイルがありません: ");
        load.ErrorFile = options.File;
        return load;
    } else if (RefuseCutSave(options.File, load)) {
        return load;
    } else if (IsSetFileName(options.File)) {
        const TFileRead read = ReadSetFile(options.File, setFile);
        if (read.State == TReadState::OtherKey) {
            load.Error = Sjis("ファイル形式が異なります: ");
            load.ErrorFile = options.File;
            return load;
        }
        if (!read) {
            load.Error = ReadMessage("セットファイル", std::string(1, FileNameMark), read);
            load.ErrorFile = options.File;
            load.Damaged = read.State == TReadState::Damaged;
            return load;
        }
        isSetFile = true;
    } else if (!ReadWholeFile(options.File, bytes)) {
        const int reason = errno;
        load.Error =
            Sjis("ファイルを読み込めません: ") + FileNameMark + "\n" + SystemErrorMessage(reason);
        load.ErrorFile = options.File;
        return load;
    }
    if (!isSetFile) {
        TTextInput input = DecodeTextInput(std::move(bytes), options.Encoding);
        setFile.SiteList = std::move(input.Text);
        job.Converted = input.Converted;
        job.LossyLines = std::move(input.LossyLines);
    }
    job.SiteList = AsEditorText(std::move(setFile.SiteList));

    // An installed copy's first run reads the templates shipped with it, copied to where the
    // window keeps them. A copy that failed left no file there: its reason is the run's.
    if (options.TemplatesFile.empty()) {
        TShippedFileCopy shipped = CopyShippedFile(TemplateFileName);
        if (!shipped.Error.empty()) {
            load.Error = std::move(shipped.Error);
            load.ErrorFile = std::move(shipped.File);
            return load;
        }
    }
    const std::filesystem::path templatesFile =
        options.TemplatesFile.empty() ? TemplateFilePath() : options.TemplatesFile;
    if (RefuseCutSave(templatesFile, load))
        return load;
    TTemplateLibrary library;
    TFileRead problem;
    switch (library.Read(templatesFile, &problem)) {
    case TTemplateFileRead::Missing:
        // The window starts with empty libraries then; here a run without templates would
        // write empty pages, so it is refused, more plainly when the file was named.
        load.Error = Sjis("テンプレートファイルがありません: ");
        load.ErrorFile = templatesFile;
        return load;
    case TTemplateFileRead::Invalid:
        load.Error = Sjis("テンプレートファイルの形式が不正です: ");
        load.ErrorFile = templatesFile;
        return load;
    case TTemplateFileRead::Unreadable:
    case TTemplateFileRead::Damaged:
        load.Error = ReadMessage("テンプレートファイル", std::string(1, FileNameMark), problem);
        load.ErrorFile = templatesFile;
        load.Damaged = problem.State == TReadState::Damaged;
        return load;
    case TTemplateFileRead::Loaded:
        break;
    }
    const TTemplateChoice link{library.LinkTemplates, "リンクテンプレート",
                               options.LinkTemplate ? options.LinkTemplate
                                                    : NameOrNothing(setFile.LinkTempName)};
    const TTemplateChoice page{library.PageTemplates, "ページテンプレート",
                               options.PageTemplate ? options.PageTemplate
                                                    : NameOrNothing(setFile.PageTempName)};
    if (!ChooseTemplate(link, templatesFile, job.LinkTemplate, load) ||
        !ChooseTemplate(page, templatesFile, job.PageTemplate, load))
        return load;

    job.Links = options.Links.value_or(setFile.LinkCounts);
    job.Pages = options.Pages.value_or(setFile.PageCounts);
    job.Stem = options.Stem.value_or(setFile.LinkFileName);
    load.Error = OutputStemProblem(job.Stem);
    if (!load.Error.empty())
        return load;
    job.Memory = options.Memory.value_or(setFile.MemoryMode);
    job.RunningFolder = options.RunningFolder ? IncludeTrailingPathDelimiter(*options.RunningFolder)
                                              : DefaultRunningFolder();
    return load;
}
