#pragma once

#include "docs/file_damage.h"
#include "settings/component_stocker.h"
#include "text/light_strings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class QWidget;

// The tool's own settings file, in the configuration folder under the executable's name with
// ".ini": named one-line values, named multi-line values and the registered control properties,
// each division ended by its marker.
class TZTIniFile {
public:
    // Reads nothing.
    TZTIniFile();
    TZTIniFile(const TZTIniFile&) = delete;
    TZTIniFile& operator=(const TZTIniFile&) = delete;

    // Index of the new entry; it is applied from the next Load on.
    int RegisterProperty(QObject* control, std::string_view propName, TZTStockKind kind,
                         std::string_view keyName);
    // False when there is no file. An unreadable one counts as read and applies nothing, and is
    // never written over. A damaged one (cut short, a marker or block tag broken) applies
    // nothing either and is moved aside to its time-stamped ".bak" first; when that fails it too
    // is never written over. LoadProblem tells which, for the window to say.
    bool Load();
    const TFileRead& LoadProblem() const { return FLoadProblem; }
    // The name the damaged file was moved to; empty when it was not moved.
    const std::filesystem::path& BackupName() const { return FBackupName; }
    // True while the file on the disk must not be replaced (it could not be read, or damaged
    // it could not be moved aside).
    bool Kept() const { return FKept; }
    // False when the file could not be written; the previous file then stays as it was. A value
    // that would not read back as it is (SaveRefusal) is refused alone: it keeps what the file
    // holds for it, every other value is written, and the answer is false. The file is read
    // again first: another window may have saved since, and only the values this one changed
    // since its last load or save go over that window's. A file that cannot be read then is
    // not written over; a damaged one is moved aside to its ".bak" first.
    bool Save();
    // Why the file would not read back as the values are (a Japanese sentence naming the
    // value), or empty when it would.
    std::string SaveRefusal();

    // Keeps the form's normal rectangle as "<Name>.Pos": left, top, width, height with TABs.
    void StoreWindow(const QWidget& form);
    // Applies the kept rectangle; a missing or unreadable field keeps the form's own value,
    // and keepSize keeps its size whatever is kept.
    void RestoreWindow(QWidget& form, bool keepSize);

    // A value with a line break is kept as a block of the multi-line division, so that it can
    // never run into the lines of other values.
    void SetValue(std::string_view name, std::string_view value);
    // Empty when there is none; a one-line value wins over a block of the same name.
    std::string GetValue(std::string_view name) const;

    const std::filesystem::path& FileName() const { return FFileName; }
    const std::string& MultiLine() const { return FMultiLine; }
    // The file's text as last loaded.
    const std::string& Text() const { return FText; }
    TZTComponentStocker& Stocker() { return FStocker; }

private:
    TLightStrings FValues{"="};
    std::string FMultiLine;
    TZTComponentStocker FStocker;
    std::filesystem::path FFileName;
    std::string FText;
    // The values as this window last loaded or saved them, for Save to tell which it changed.
    TLightStrings FBaseValues{"="};
    std::string FBaseMultiLine;
    std::vector<std::string> FBaseProps;
    TFileRead FLoadProblem;
    std::filesystem::path FBackupName;
    bool FKept = false;

    struct TRefused;
    TRefused FindRefused();
    void RememberBase();
    bool LoadFile();
};

// The settings file's name: the configuration folder, the executable's name with its extension
// (from the last ".") replaced by ".ini", or ".ini" appended when it has none.
std::filesystem::path SettingsFileName();
