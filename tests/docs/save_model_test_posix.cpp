// POSIX only: hard links, fork and kills.
//
// The rule every save keeps: after any sequence of saves through any of a file's names, each
// possibly cut off at any byte, and opens through any name, the user gets the newest whole
// version, or a question (whose default answer is to take the whole version back) about a file
// that really holds part of a save. No answer brings back a version older than a save that
// said it succeeded.

#include "docs/set_file.h"
#include "docs/template_file.h"
#include "platform/safety_file.h"
#include "platform/write_steps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Raw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A kind of document: how version n of it is saved, and whether a name reads as a whole file.
struct TDocumentKind {
    const char* Title;
    // How many random sequences of saves and opens are tried.
    int Sequences;
    std::function<bool(const fs::path&, int)> Save;
    std::function<bool(const fs::path&)> ReadsWhole;
};

// Versions of different lengths, so that a cut save leaves old bytes behind its new ones or
// reaches past the old end.
std::string Lines(int version) {
    std::string text;
    const int lines = 5 + (version * 37) % 200;
    for (int i = 0; i < lines; ++i) {
        text.append("v").append(std::to_string(version)).append(",http://example.jp/");
        text.append(std::to_string(i)).append("/,x,f\r\n");
    }
    return text;
}

const TDocumentKind Kinds[] = {
    {"SetFile", 600,
     [](const fs::path& path, int version) {
         TSetFile setFile;
         setFile.SiteList = Lines(version);
         setFile.LinkCounts = 1 + version % 9;
         return WriteSetFile(path, setFile);
     },
     [](const fs::path& path) {
         TSetFile setFile;
         return ReadSetFile(path, setFile).State == TReadState::Whole;
     }},
    {"TemplateFile", 400,
     [](const fs::path& path, int version) {
         TLightStrings link("=");
         TLightStrings page("=");
         for (int i = 0; i <= version % 7; ++i) {
             std::string line("L");
             line.append(std::to_string(i)).append("=<a href=\"{$URL}\">");
             link.Add(line.append(std::to_string(version)).append("</a>"));
         }
         page.Add("P=<html>" +
                  std::string(40 + static_cast<std::size_t>(version % 300),
                              static_cast<char>('a' + version % 26)) +
                  "</html>");
         return WriteTemplateFile(path, link, page);
     },
     [](const fs::path& path) {
         TLightStrings link("=");
         TLightStrings page("=");
         return ReadTemplateFile(path, link, page) == TTemplateFileRead::Loaded;
     }},
};

class SaveModelTest : public ::testing::TestWithParam<TDocumentKind> {
protected:
    void SetUp() override {
        // A RAM disk where there is one: a save's syncs cost nothing there.
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        FRoot = base / ("quastor-model-" + std::to_string(std::random_device()()));
        fs::create_directories(FRoot / "one");
        fs::create_directories(FRoot / "two");
        ::setenv("XDG_STATE_HOME", (FRoot / "state").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(FRoot);
    }

    // Saves in a child that is killed once it has written cutAt bytes in all (the journal's and
    // the file's), or, with cutAt 0, at the removal of the journal, its last step; a cut point
    // past the save's bytes lets it finish. True when the save finished.
    bool SaveCut(const fs::path& path, int version, std::uint64_t cutAt) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (cutAt > 0)
                SetWriteCutPoint(cutAt);
            else
                SetWriteStepHook([](TWriteStep step, const char* name) {
                    if (step == TWriteStep::Remove && std::string_view(name).ends_with(".journal"))
                        ::raise(SIGKILL);
                    return 0;
                });
            ::_exit(GetParam().Save(path, version) ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path FRoot;
};

TEST_P(SaveModelTest, EveryOpenGetsTheNewestWholeVersionOrATrueQuestion) {
    const TDocumentKind& kind = GetParam();
    const fs::path names[] = {FRoot / "one" / "a.doc", FRoot / "two" / "b.doc"};
    const fs::path scratch = FRoot / "scratch.doc";
    // The bytes of each version, as a plain save writes them.
    std::map<int, std::string> bytesOf;
    const auto bytes = [&](int version) -> const std::string& {
        if (!bytesOf.contains(version)) {
            EXPECT_TRUE(kind.Save(scratch, version));
            bytesOf[version] = Raw(scratch);
        }
        return bytesOf[version];
    };
    std::mt19937 random(20261217);
    int questions = 0;
    int cuts = 0;
    // A longer hunt than CI's, on demand: QUASTOR_MODEL_SEQUENCES=20000.
    const char* asked = std::getenv("QUASTOR_MODEL_SEQUENCES");
    const int sequences = asked ? std::atoi(asked) : kind.Sequences;
    for (int sequence = 0; sequence < sequences; ++sequence) {
        SCOPED_TRACE(sequence);
        fs::remove(names[0]);
        fs::remove(names[1]);
        fs::remove_all(FRoot / "state");
        ASSERT_TRUE(kind.Save(names[0], 0));
        fs::create_hard_link(names[0], names[1]);
        // The newest whole version the file has held: a save cut off after all its bytes went
        // in made its version whole too, though it never said so.
        int whole = 0;
        // What the sequence did, for a failure to tell.
        std::string history;
        const int steps = 2 + static_cast<int>(random() % 5);
        for (int step = 1; step <= steps; ++step) {
            const fs::path& name = names[random() % 2];
            if (random() % 3 == 0) {
                // An open, as the window makes it: the question first, its default answer taken.
                history.append(" open");
                if (HasSafetyFile(name)) {
                    ++questions;
                    history.append("+question");
                    ASSERT_NE(Raw(name), bytes(whole))
                        << "a question about a whole file:" << history;
                    ASSERT_TRUE(RestoreSafetyFile(name));
                }
                ASSERT_TRUE(Raw(name) == bytes(whole)) << "whole " << whole << ":" << history;
                ASSERT_TRUE(kind.ReadsWhole(name)) << history;
                continue;
            }
            const int version = sequence * 10 + step;
            const std::uint64_t total = 2 * bytes(whole).size() + 3 * bytes(version).size() + 64;
            const std::uint64_t cutAt = random() % 8 == 0 ? 0 : 1 + random() % total;
            history.append(" save ").append(std::to_string(version));
            if (SaveCut(name, version, cutAt)) {
                whole = version;
                continue;
            }
            ++cuts;
            history.append(" cut at ").append(std::to_string(cutAt));
            // Both names are still one file, whatever it holds now.
            ASSERT_EQ(fs::hard_link_count(names[0]), 2u);
            if (Raw(name) == bytes(version)) {
                whole = version;
                history.append(" (all in)");
            }
        }
    }
    RecordProperty("questions", questions);
    RecordProperty("cuts", cuts);
    EXPECT_GT(questions, sequences / 20);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveModelTest, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<TDocumentKind>& param) {
                             return param.param.Title;
                         });

} // namespace
