#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// What a reader made of a file: whole, or why not. A file that ends before its format says it
// ends is damaged, never an empty document, so that no save can put an empty one in its place.
enum class TReadState {
    Whole,
    // No such file; Error holds the system's reason.
    Missing,
    // The system would not give the bytes: access denied, a folder, an I/O error (Error).
    Unreadable,
    // No file of the kind asked for: another key, or no key block at all.
    OtherKey,
    // A file of the kind that breaks off: a block opened and never closed, a stray end tag, a
    // key block without its contents.
    Damaged,
};

enum class TDamageKind {
    // The part's start tag stands without its end tag: the file was cut, or the tag damaged.
    NoEndTag,
    // The part's end tag stands without its start tag.
    NoStartTag,
    // The key block stands alone, with no contents after it.
    NoContents,
};

struct TFilePlace {
    // 1-based; CR LF, a lone CR and a lone LF each end a line.
    int Line = 1;
    // Bytes from the file's start.
    std::size_t Offset = 0;
};

struct TFileRead {
    TReadState State = TReadState::Whole;
    // The errno value for Missing and Unreadable.
    int Error = 0;
    // For Damaged: which part is broken (CP932), how, where its tag stands and where the file
    // ends.
    std::string Part;
    TDamageKind Damage = TDamageKind::NoEndTag;
    TFilePlace At;
    TFilePlace End;

    bool Whole() const { return State == TReadState::Whole; }
    explicit operator bool() const { return Whole(); }
};

// The outcome of a failed whole-file read, by its errno value.
TFileRead ReadFailure(int errorNumber);

// A block a keyed file's contents may hold, with its name in the user's words (CP932).
struct TBlockName {
    std::string_view Tag;
    std::string Label;
};

struct TKeyedCheck {
    TFileRead Read;
    // The contents block's data as far as the file holds it (raw bytes, up to the file's end
    // when the block is cut), with the byte offset where it begins.
    std::string_view Contents;
    std::size_t ContentsOffset = 0;
};

// Whether the file's bytes are a whole keyed file of the key with whole blocks inside. A zero
// byte ends the text, as reading does. Blocks may stand in either order and be missing; a
// damaged inner block is told before the contents block around it. With cutInOrder each whole
// block is taken out before the next is looked for, for a reader that cuts its blocks in turn.
TKeyedCheck CheckKeyedFile(std::string_view bytes, std::string_view expectedKey,
                           std::span<const TBlockName> blocks, bool cutInOrder = false);

// A damaged outcome for the part whose tag stands at the offset of the text (the file's bytes).
TFileRead DamagedAt(std::string_view text, std::string part, TDamageKind kind, std::size_t offset);
// The first block of those given that the text (part of the file, starting at base) holds
// broken: a start tag without its end tag, or an end tag without its start tag; Whole when none.
TFileRead BlockDamage(std::string_view file, std::string_view text, std::size_t base,
                      std::span<const TBlockName> blocks);

// What can still be taken from a block of contents that may be cut: its data up to its end
// tag; without one, up to the first of the stop texts (another block begins, so the data is
// whole lines), else the whole lines before the file's end (a line the cut went through is
// not kept, unless it was cut inside the end tag that follows it).
struct TBlockSalvage {
    bool Found = false;
    bool Whole = false;
    std::string_view Data;
};
TBlockSalvage SalvageBlock(std::string_view contents, std::string_view tag,
                           std::span<const std::string_view> stops);

// "12 行目（先頭から 3456 バイト）" (CP932).
std::string PlaceText(const TFilePlace& place);
// What is wrong with a damaged file, one sentence naming the part and both places (CP932).
std::string DamageText(const TFileRead& read);
// The error box text for a file that was not read: what kind of file, the file on a line of
// its own, and why: the system's reason or the damage. Not for OtherKey, whose texts are fixed.
std::string FileReadMessage(std::string_view kindOfFile, std::string_view path,
                            const TFileRead& read);
