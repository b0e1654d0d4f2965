// POSIX only: the base-directory variables, the password database and mode bits decide here;
// Windows has app_folders_test_windows.cpp.

#include "platform/app_folders.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "platform/files.h"
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets or clears one environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : FName(name) {
        if (const char* old = std::getenv(name))
            FOld = old;
        Apply(value);
    }
    ~ScopedVariable() { Apply(FOld); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            ::setenv(FName, value->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    const char* FName;
    std::optional<std::string> FOld;
};

class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRealExe = ExecutablePath();
        FRoot = fs::temp_directory_path() /
                ("quastor-folders-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot / "bin");
        SetExecutablePathForTesting(FRoot / "bin" / "quastor");
    }
    void TearDown() override {
        SetExecutablePathForTesting(FRealExe);
        fs::permissions(FRoot / "bin", fs::perms::owner_all);
        fs::remove_all(FRoot);
    }
    // The CP932 form of a folder below the test root, ending in the delimiter as the answers do.
    std::string Folder(const std::string& below) const {
        return Utf8ToCp932((FRoot / below).string()) + "/";
    }
    // The same folder as the file system names it.
    fs::path NativeFolder(const std::string& below) const {
        return fs::path((FRoot / below).string() + "/");
    }
    void MakeProgramFolderReadOnly() {
        fs::permissions(FRoot / "bin", fs::perms::owner_read | fs::perms::owner_exec |
                                           fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
    }

    fs::path FRoot;
    fs::path FRealExe;
};

TEST_F(AppFoldersTest, APortableCopyKeepsEverythingBesideTheExecutable) {
    ScopedVariable config("XDG_CONFIG_HOME", (FRoot / "config").string());
    ScopedVariable data("XDG_DATA_HOME", (FRoot / "data").string());
    EXPECT_TRUE(IsPortableCopy());
    EXPECT_EQ(ConfigFolder(), NativeFolder("bin"));
    EXPECT_EQ(DefaultRunningFolder(), Folder("bin"));
    EXPECT_FALSE(fs::exists(FRoot / "config"));
    EXPECT_FALSE(fs::exists(FRoot / "data"));
}

// Also as the superuser, whom no permission stops: the folder's mode decides.
TEST_F(AppFoldersTest, AReadOnlyProgramFolderMakesAnInstalledCopy) {
    ScopedVariable config("XDG_CONFIG_HOME", (FRoot / "config").string());
    ScopedVariable data("XDG_DATA_HOME", (FRoot / "data").string());
    MakeProgramFolderReadOnly();
    EXPECT_FALSE(IsPortableCopy());
    EXPECT_EQ(ConfigFolder(), NativeFolder("config/Vellumo/Quastor"));
    // Made for this user alone, every level that was missing.
    for (const fs::path& made : {FRoot / "config", FRoot / "config" / "Vellumo",
                                 FRoot / "config" / "Vellumo" / "Quastor"}) {
        ASSERT_TRUE(fs::is_directory(made)) << made;
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_EQ(DefaultRunningFolder(), Folder("data/Vellumo/Quastor"));
    // Generation creates the site folders it needs; nothing is made ahead of it.
    EXPECT_FALSE(fs::exists(FRoot / "data"));
}

TEST_F(AppFoldersTest, AMissingProgramFolderMakesAnInstalledCopy) {
    ScopedVariable config("XDG_CONFIG_HOME", (FRoot / "config").string());
    SetExecutablePathForTesting(FRoot / "gone" / "quastor");
    EXPECT_FALSE(IsPortableCopy());
    EXPECT_EQ(ConfigFolder(), NativeFolder("config/Vellumo/Quastor"));
    SetExecutablePathForTesting("");
    EXPECT_FALSE(IsPortableCopy());
}

// The owner's bits speak for the owner even where group and others could write.
TEST_F(AppFoldersTest, TheOwnersBitsDecideForTheOwner) {
    fs::permissions(FRoot / "bin", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_all | fs::perms::others_all);
    EXPECT_FALSE(IsPortableCopy());
    fs::permissions(FRoot / "bin", fs::perms::owner_all);
    EXPECT_TRUE(IsPortableCopy());
}

// A folder of another user: only the superuser can hand one out, so only it runs this.
TEST_F(AppFoldersTest, TheOthersBitsDecideForAFolderOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to give the folder away";
    const uid_t nobody = 65534;
    ASSERT_EQ(::chown((FRoot / "bin").c_str(), nobody, nobody), 0);
    fs::permissions(FRoot / "bin", fs::perms::owner_all | fs::perms::group_all |
                                       fs::perms::others_read | fs::perms::others_exec);
    EXPECT_FALSE(IsPortableCopy());
    fs::permissions(FRoot / "bin", fs::perms::others_write, fs::perm_options::add);
    EXPECT_TRUE(IsPortableCopy());
}

TEST_F(AppFoldersTest, AConfigurationFolderThatCannotBeMadeIsStillNamed) {
    { std::ofstream(FRoot / "file") << "x"; }
    ScopedVariable config("XDG_CONFIG_HOME", (FRoot / "file").string());
    MakeProgramFolderReadOnly();
    EXPECT_EQ(ConfigFolder(), NativeFolder("file/Vellumo/Quastor"));
    EXPECT_TRUE(fs::is_regular_file(FRoot / "file"));
}

// A folder where a program may be unpacked or built, which its user may write, turns into an
// installed copy by the installer's mark alone.
TEST_F(AppFoldersTest, AnInstallersMarkMakesAnInstalledCopy) {
    ScopedVariable config("XDG_CONFIG_HOME", (FRoot / "config").string());
    std::ofstream(FRoot / "bin" / std::string(InstalledCopyMark)) << "x";
    EXPECT_FALSE(IsPortableCopy());
    EXPECT_EQ(ConfigFolder(), NativeFolder("config/Vellumo/Quastor"));
    fs::remove(FRoot / "bin" / std::string(InstalledCopyMark));
    EXPECT_TRUE(IsPortableCopy());
}

// The first start of an installed copy and every start after it. The shipped file's bytes are
// CP932 with CR LF, which a copy must not touch.
class ShippedFileTest : public AppFoldersTest {
protected:
    void SetUp() override {
        AppFoldersTest::SetUp();
        FConfigVariable.emplace("XDG_CONFIG_HOME", (FRoot / "config").string());
    }
    void TearDown() override {
        FConfigVariable.reset();
        AppFoldersTest::TearDown();
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path Target() const { return FRoot / "config" / "Vellumo" / "Quastor" / Name; }

    static constexpr const char* Name = "vqkTemplate.tmpl";
    const std::string FShipped = Sjis("見本のテンプレート\r\n") + "\x81\x5c\r\nend\r\n";
    std::optional<ScopedVariable> FConfigVariable;
};

TEST_F(ShippedFileTest, TheFirstStartCopiesTheFileShippedBesideTheProgram) {
    Write(FRoot / "bin" / Name, FShipped);
    MakeProgramFolderReadOnly();
    const TShippedFileCopy copy = CopyShippedFile(Name);
    EXPECT_EQ(copy.Error, "");
    EXPECT_EQ(Read(Target()), FShipped);
    // Nothing but the file itself: no staging file stays behind, nothing lands beside the
    // program.
    EXPECT_EQ(Names(Target().parent_path()), std::vector<std::string>{Name});
    EXPECT_EQ(Names(FRoot / "bin"), std::vector<std::string>{Name});
    EXPECT_EQ(Read(FRoot / "bin" / Name), FShipped);
}

// The user's own file, and one a later start finds after the user edited the copy, stay as they
// are; so does a link the user put in its place, even one whose target is gone for now.
TEST_F(ShippedFileTest, AFileInTheConfigurationFolderIsNeverReplaced) {
    Write(FRoot / "bin" / Name, FShipped);
    MakeProgramFolderReadOnly();
    Write(Target(), "mine");
    EXPECT_EQ(CopyShippedFile(Name).Error, "");
    EXPECT_EQ(Read(Target()), "mine");

    fs::remove(Target());
    fs::create_symlink(FRoot / "elsewhere" / Name, Target());
    EXPECT_EQ(CopyShippedFile(Name).Error, "");
    EXPECT_TRUE(fs::is_symlink(Target()));
    EXPECT_FALSE(fs::exists(FRoot / "elsewhere"));
}

// A package keeps the programs in bin/ and the file in share/quastor/ of the same prefix; a
// file beside the program comes first.
TEST_F(ShippedFileTest, APackageShipsTheFileInItsShareFolder) {
    Write(FRoot / "share" / "quastor" / Name, FShipped);
    MakeProgramFolderReadOnly();
    EXPECT_EQ(CopyShippedFile(Name).Error, "");
    EXPECT_EQ(Read(Target()), FShipped);

    fs::remove(Target());
    fs::permissions(FRoot / "bin", fs::perms::owner_all);
    Write(FRoot / "bin" / Name, "beside");
    MakeProgramFolderReadOnly();
    EXPECT_EQ(CopyShippedFile(Name).Error, "");
    EXPECT_EQ(Read(Target()), "beside");
}

// A portable copy reads the shipped file where it lies; the user's folders stay untouched.
TEST_F(ShippedFileTest, APortableCopyCopiesNothing) {
    Write(FRoot / "bin" / Name, FShipped);
    EXPECT_EQ(CopyShippedFile(Name).Error, "");
    EXPECT_FALSE(fs::exists(FRoot / "config"));
    EXPECT_EQ(Names(FRoot / "bin"), std::vector<std::string>{Name});
}

// Without a shipped file the configuration folder stays without one: the programs then say
// that the template file is missing, as they always did.
TEST_F(ShippedFileTest, NothingShippedLeavesTheFolderEmpty) {
    MakeProgramFolderReadOnly();
    EXPECT_EQ(CopyShippedFile(Name).Error, "");
    EXPECT_TRUE(fs::is_directory(Target().parent_path()));
    EXPECT_TRUE(fs::is_empty(Target().parent_path()));
}

// A copy that cannot be made is told with the system's reason and the file it was for.
TEST_F(ShippedFileTest, ACopyThatCannotBeMadeSaysWhy) {
    Write(FRoot / "bin" / Name, FShipped);
    MakeProgramFolderReadOnly();
    Write(FRoot / "file", "x");
    FConfigVariable.reset();
    ScopedVariable config("XDG_CONFIG_HOME", (FRoot / "file").string());
    const TShippedFileCopy copy = CopyShippedFile(Name);
    EXPECT_EQ(copy.File, FRoot / "file" / "Vellumo" / "Quastor" / Name);
    EXPECT_EQ(copy.Error, Sjis("付属のファイルを設定フォルダーにコピーできません: ") +
                              FileNameMark + "\n" + SystemErrorMessage(ENOTDIR));
    EXPECT_EQ(Read(FRoot / "file"), "x");
}

// Programs started at the same moment (the window and a scheduled batch run) each find the
// file whole afterwards, and no staging file is left behind.
TEST_F(ShippedFileTest, StartsAtTheSameMomentAllFindTheFileWhole) {
    Write(FRoot / "bin" / Name, FShipped);
    MakeProgramFolderReadOnly();
    std::vector<std::string> errors(8);
    {
        std::vector<std::jthread> starts;
        for (std::string& error : errors)
            starts.emplace_back([&error] { error = CopyShippedFile(Name).Error; });
    }
    EXPECT_EQ(errors, std::vector<std::string>(8));
    EXPECT_EQ(Read(Target()), FShipped);
    EXPECT_EQ(Names(Target().parent_path()), std::vector<std::string>{Name});
}

// The base-directory rule for both kinds of folder; values are relative to the test root.
struct XdgCase {
    const char* name;
    std::optional<std::string> configHome;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    const char* config;
    const char* data;
};
void PrintTo(const XdgCase& row, std::ostream* out) {
    *out << row.name;
}

class XdgRuleTest : public AppFoldersTest, public ::testing::WithParamInterface<XdgCase> {
protected:
    // Marks a value to be put below the test root.
    std::optional<std::string> Below(const std::optional<std::string>& value) const {
        if (!value || value->empty() || value->front() != '~')
            return value;
        return FRoot.string() + value->substr(1);
    }
};

TEST_P(XdgRuleTest, NamesTheUsersFolders) {
    const XdgCase& row = GetParam();
    ScopedVariable config("XDG_CONFIG_HOME", Below(row.configHome));
    ScopedVariable data("XDG_DATA_HOME", Below(row.dataHome));
    ScopedVariable home("HOME", Below(row.home));
    MakeProgramFolderReadOnly();
    EXPECT_EQ(ConfigFolder(), NativeFolder(row.config));
    EXPECT_EQ(DefaultRunningFolder(), Folder(row.data));
}

const XdgCase kXdgCases[] = {
    {"VariablesSet", "~/c", "~/d", "~/h", "c/Vellumo/Quastor", "d/Vellumo/Quastor"},
    {"VariablesUnset", std::nullopt, std::nullopt, "~/h", "h/.config/Vellumo/Quastor",
     "h/.local/share/Vellumo/Quastor"},
    {"VariablesEmpty", "", "", "~/h", "h/.config/Vellumo/Quastor",
     "h/.local/share/Vellumo/Quastor"},
    {"RelativeVariablesIgnored", "c", "./d", "~/h", "h/.config/Vellumo/Quastor",
     "h/.local/share/Vellumo/Quastor"},
    {"StrayDelimitersDropped", "~//c/", "~/d//", "~/h/", "c/Vellumo/Quastor", "d/Vellumo/Quastor"},
    {"HomeWithTrailingDelimiter", std::nullopt, std::nullopt, "~/h/", "h/.config/Vellumo/Quastor",
     "h/.local/share/Vellumo/Quastor"},
    {"JapaneseFolderNames", "~/設定", "~/データ", "~/h", "設定/Vellumo/Quastor",
     "データ/Vellumo/Quastor"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XdgRuleTest, ::testing::ValuesIn(kXdgCases),
                         [](const ::testing::TestParamInfo<XdgCase>& row) {
                             return std::string(row.param.name);
                         });

// Without HOME the password database names the home folder, not the root folder. The data
// folder is asked because it is only named, never created, so the real home stays untouched.
TEST_F(AppFoldersTest, WithoutHomeThePasswordDatabaseNamesTheHome) {
    ScopedVariable data("XDG_DATA_HOME", std::nullopt);
    ScopedVariable home("HOME", std::nullopt);
    MakeProgramFolderReadOnly();
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        GTEST_SKIP() << "this user has no home in the password database";
    const fs::path expected = fs::path(entry->pw_dir) / ".local/share/Vellumo/Quastor";
    EXPECT_EQ(DefaultRunningFolder(), Utf8ToCp932(expected.lexically_normal().string()) + "/");
}

} // namespace
