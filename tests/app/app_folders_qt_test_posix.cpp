#include "app/app_identity.h"
#include "platform/app_folders.h"
#include "platform/exe_path.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

// One environment variable set or cleared for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QString>& value) : FName(name) {
        if (qEnvironmentVariableIsSet(name))
            FOld = qEnvironmentVariable(name);
        Apply(value);
    }
    ~ScopedVariable() { Apply(FOld); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Apply(const std::optional<QString>& value) {
        if (value)
            qputenv(FName, value->toUtf8());
        else
            qunsetenv(FName);
    }
    const char* FName;
    std::optional<QString> FOld;
};

struct QtNamingCase {
    const char* name;
    const char* configHome; // below the test folder; nullptr leaves the variable unset
    const char* dataHome;
};
void PrintTo(const QtNamingCase& row, std::ostream* out) {
    *out << row.name;
}

// An installed copy (read-only program folder) with the window's names given to Qt.
class QtNamingTest : public ::testing::TestWithParam<QtNamingCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FRealExe = ExecutablePath();
        ASSERT_TRUE(QDir(FDir.path()).mkdir("bin"));
        SetExecutablePathForTesting(PathOfQString(FDir.path()) / "bin" / "quastor");
        QFile::setPermissions(FDir.filePath("bin"), QFile::ReadOwner | QFile::ExeOwner);
        NameApplication();
    }
    void TearDown() override {
        QFile::setPermissions(FDir.filePath("bin"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetExecutablePathForTesting(FRealExe);
    }
    std::optional<QString> Below(const char* name) const {
        return name ? std::optional<QString>(FDir.filePath(QString::fromUtf8(name))) : std::nullopt;
    }
    // Qt's answer in the forms ours take, ending in the delimiter: the file system's own name
    // for the configuration folder, a CP932 text for the running folder a site list names.
    static QString QtFolder(QStandardPaths::StandardLocation location) {
        return QDir::cleanPath(QStandardPaths::writableLocation(location)) + QLatin1Char('/');
    }

    QTemporaryDir FDir;
    std::filesystem::path FRealExe;
};

TEST_P(QtNamingTest, OurFoldersAreTheOnesQtNames) {
    ScopedVariable home("HOME", FDir.filePath("home"));
    ScopedVariable config("XDG_CONFIG_HOME", Below(GetParam().configHome));
    ScopedVariable data("XDG_DATA_HOME", Below(GetParam().dataHome));
    ASSERT_FALSE(IsPortableCopy());
    EXPECT_EQ(ConfigFolder(), PathOfQString(QtFolder(QStandardPaths::AppConfigLocation)));
    EXPECT_EQ(DefaultRunningFolder(), FromQString(QtFolder(QStandardPaths::AppDataLocation)));
    // The names are the window's own, not Qt's defaults taken from the executable's name.
    EXPECT_TRUE(ConfigFolder().string().ends_with("/Vellumo/Quastor/"));
}

const QtNamingCase kQtNamingCases[] = {
    {"VariablesSet", "c", "d"},
    {"VariablesUnset", nullptr, nullptr},
    {"JapaneseFolderNames", "設定", "データ"},
};

INSTANTIATE_TEST_SUITE_P(Cases, QtNamingTest, ::testing::ValuesIn(kQtNamingCases),
                         [](const ::testing::TestParamInfo<QtNamingCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
