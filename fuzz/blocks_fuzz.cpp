// Tagged blocks and keyed text files: a wrapped block is found again with its data, a cut
// removes exactly one block and nothing else, and a keyed file written to disk reads back with
// its key and contents.

#include "docs/blocks.h"
#include "docs/text_files.h"
#include "fuzz_input.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "text/mbstring.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, below the temporary folder, removed at exit.
struct TScratchFolder {
    TScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quastor-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        Folder = pattern;
        File = Folder / "file.vqk";
    }
    ~TScratchFolder() {
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    fs::path Folder;
    fs::path File;
};

const fs::path& KeyedFilePath() {
    static const TScratchFolder scratch;
    return scratch.File;
}

// Bytes a keyed file's key or contents can hold and get back unchanged: no '<' to fake a tag,
// no zero byte, line breaks only as CR LF pairs (none at all in a key, whose outer pairs the
// reader strips); ends on a whole character.
std::string KeyedSafe(std::string_view text, bool lineBreaks) {
    std::string safe;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lineBreaks && text.compare(i, 2, "\r\n") == 0) {
            safe += "\r\n";
            ++i;
        } else if (text[i] != '<' && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') {
            safe += text[i];
        }
    }
    // A lead byte left last would take the '<' of the close tag as its trail byte.
    if (!safe.empty() && IsLeadByte(safe.back()) &&
        (safe.size() == 1 || !IsTrailByte(safe, static_cast<int>(safe.size()))))
        safe += 'x';
    return safe;
}

void CheckWrapped(const std::string& tag, const std::string& data) {
    const std::string open = "<!--" + tag + "-->";
    const std::string close = "<!--/" + tag + "-->";
    const std::string block = WrapBlock(tag, data);
    Require(block == open + data + close, "a block is open tag, data, close tag");
    // The data's own bytes may hold the close tag, or swallow its first byte; otherwise the
    // block is found whole.
    if (CharPos(close, block) != CharLength(open + data) + 1)
        return;
    std::string source = block;
    Require(ExtractBlock(source, tag, false) == StripLineBreaks(data), "the data comes back");
    Require(source == block, "extracting without a cut leaves the source");
    Require(ExtractBlock(source, tag, true) == StripLineBreaks(data), "a cut gives the data too");
    Require(source.empty(), "a cut removes the whole block");
}

void CheckCut(const std::string& tag, const std::string& source) {
    std::string kept = source;
    const std::string data = ExtractBlock(kept, tag, false);
    Require(kept == source, "extracting without a cut leaves the source");
    std::string cut = source;
    Require(ExtractBlock(cut, tag, true) == data, "a cut gives the same data");
    if (cut == source)
        return;
    const std::string open = "<!--" + tag + "-->";
    const std::string close = "<!--/" + tag + "-->";
    const std::size_t at = FindOnCharBoundary(source, open);
    Require(at != std::string::npos && cut.size() < source.size(), "only a block is cut");
    const std::string removed = source.substr(at, source.size() - cut.size());
    Require(source == cut.substr(0, at) + removed + cut.substr(at),
            "text around the block stays as it was");
    Require(removed.compare(0, open.size(), open) == 0 && removed.size() >= close.size() &&
                removed.compare(removed.size() - close.size(), close.size(), close) == 0,
            "the cut runs from the open tag through the close tag");
}

void CheckKeyedFile(std::string_view key, std::string_view contents) {
    const std::string safeKey = KeyedSafe(key, false);
    const std::string safeContents = KeyedSafe(contents, true);
    Require(WriteKeyedFile(KeyedFilePath(), safeContents, safeKey), "a keyed file is written");
    const TKeyedFile read = ReadKeyedFile(KeyedFilePath(), safeKey);
    Require(read.KeyMatched, "the key written is the key read");
    Require(read.Contents == StripLineBreaks(safeContents), "the contents come back");
    if (!safeKey.empty()) {
        const TKeyedFile other = ReadKeyedFile(KeyedFilePath(), safeKey + "x");
        Require(!other.KeyMatched, "another key does not match");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const std::string tag = input.Text();
    const std::string blockData = input.Text();
    const std::string source = input.Rest();
    CheckWrapped(tag, blockData);
    CheckCut(tag, source);
    CheckCut(tag, source + WrapBlock(tag, blockData) + source);
    CheckKeyedFile(tag, blockData);
    return 0;
}
