#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A list of text lines that doubles as a name=value dictionary; every stored collection of the
// system is one. Names are looked up ignoring case; every bad index or count raises
// Exception("インデックスがリストの範囲を超えています") and leaves the list unchanged.
class TLightStrings {
public:
    static constexpr int MaxListSize = 134217727;

    explicit TLightStrings(std::string separator);
    virtual ~TLightStrings();
    TLightStrings(const TLightStrings&) = delete;
    TLightStrings& operator=(const TLightStrings&) = delete;

    int Count() const noexcept { return FCount; }
    int Capacity() const noexcept { return FCapacity; }
    const std::string& Separator() const noexcept { return FSeparator; }

    virtual std::string GetText() const;
    virtual void SetText(std::string_view text);
    virtual void SetCount(int count);
    virtual void SetCapacity(int capacity);
    virtual void SetCommaText(std::string_view text);
    virtual std::string GetCommaText() const;
    [[noreturn]] virtual void IndexError() const;
    virtual void LoadFromFile(const std::filesystem::path& fileName);
    virtual void SaveToFile(const std::filesystem::path& fileName) const;
    virtual void SaveToStream(std::ostream& stream) const;
    virtual void LoadFromStream(std::istream& stream);
    virtual int IndexOf(std::string_view text) const;

    int Add(std::string line);
    // Memory for lines known to come, taken at once: a long run of Add then never moves the
    // lines to a larger array, which would hold both arrays for a moment. The capacity the list
    // reports is not changed.
    void ReserveSlots(int count);
    void Clear();
    void Delete(int index);
    void Exchange(int i, int j);
    std::string Get(int index) const;
    // Read access without a copy, for hot loops.
    const std::string& At(int index) const;
    void Put(int index, std::string line);
    std::string GetNames(std::string_view joiner) const;
    int IndexOfName(std::string_view name) const;
    std::string GetValue(std::string_view name) const;
    void SetValue(std::string_view name, std::string_view value);
    // Trades lines and separators with the other list, without copying a line: a list filled
    // on another thread is handed over this way.
    void Swap(TLightStrings& other) noexcept;

private:
    void CheckIndex(int index) const;

    std::vector<std::string> FItems;
    int FCount = 0;
    int FCapacity = 0;
    std::string FSeparator;
};
