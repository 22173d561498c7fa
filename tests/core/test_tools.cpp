/*
 * These tests start the savetool and masterdata programs through the shell and judge them by exit
 * status, output and the files they leave. Run builds a quoted command line, collects standard
 * output through a pipe and sends standard error to a file in the test's directory, where Stderr
 * reads it. The files the tools write are then opened with the game's own classes, so both sides
 * must agree on format and password.
 */
#include <sys/wait.h>

#include <cstdio>

#include "CoreTestEnv.h"
#include "core/MasterDataLoader.h"

// The command-line tools, run as the user runs them. They are found in the working directory
// (ctest runs in the build directory); when they have not been built the tests are skipped.
class ToolsTest : public CoreTest {
protected:
    // The base SetUp runs first because the tests need the directory it provides. GTEST_SKIP
    // returns from SetUp and the test body does not run, so assets being unset in that case does
    // no harm.
    void SetUp() override {
        CoreTest::SetUp();
        for (const char* tool : {"savetool", "masterdata"})
            if (!fs::exists(fs::current_path() / tool)) GTEST_SKIP() << tool << " is not built in " << fs::current_path();
        assets = (kSourceDir / "assets").string();
    }

    // The status starts at -1, which no expected status equals, so a command that could not be
    // started fails the comparison.
    struct Result {
        int status = -1;
        std::string out;
    };
    // Inside single quotes the shell treats everything literally except the quote itself. Each one
    // is therefore written as close, escaped quote, reopen: it's becomes 'it'\''s'.
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    Result Run(const std::string& tool, const std::vector<std::string>& args) {
        std::string cmd = Quote((fs::current_path() / tool).string());
        for (const auto& a : args) cmd += " " + Quote(a);
        // The pipe carries standard output only. The error file is truncated on each run, so
        // Stderr describes the latest command and must be read before the next.
        cmd += " 2>" + Quote((dir / "stderr").string());
        Result r;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        // Output is read to its end before pclose, since a tool still writing could otherwise be
        // cut off. Appending with a length keeps any zero bytes.
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int st = ::pclose(p);
        // pclose returns a wait status, not the exit code, so the code has to be extracted. A
        // process ended by a signal has none and gives -1.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    std::string Stderr() { return ReadText(dir / "stderr"); }

    std::string assets;
};

TEST_F(ToolsTest, ExitStatuses) {
    WriteText(dir / "doc.json", R"({"a":"b"})");
    WriteText(dir / "junk", std::string(40, 'j'));
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        int status;
    };
    const std::string doc = (dir / "doc.json").string(), junk = (dir / "junk").string();
    // Status 0 is for help, 2 for a command line that makes no sense (no command, an unknown one,
    // a wrong number of arguments, an option without its value), and 1 for a proper command whose
    // work failed. A missing assets directory counts as failed work, not as wrong usage.
    const Case cases[] = {
        {"savetool", {"--help"}, 0},
        {"masterdata", {"-h"}, 0},
        {"savetool", {}, 2},
        {"savetool", {"frobnicate", "x"}, 2},
        {"savetool", {"show"}, 2},
        {"savetool", {"show", "a", "b"}, 2},
        {"savetool", {"write", doc}, 2},
        {"savetool", {"--bogus", "show", junk}, 2},
        {"savetool", {"show", junk, "--assets"}, 2},
        {"masterdata", {}, 2},
        {"masterdata", {"encrypt", doc}, 2},
        {"masterdata", {"decrypt"}, 2},
        {"masterdata", {"check"}, 2},
        {"masterdata", {"explode", doc}, 2},
        {"savetool", {"--assets", assets, "show", (dir / "none").string()}, 1},
        {"savetool", {"--assets", assets, "show", junk}, 1},
        {"savetool", {"--assets", assets, "write", junk, (dir / "s.dat").string()}, 1},
        {"savetool", {"--assets", (dir / "no-assets").string(), "show", junk}, 1},
        {"masterdata", {"--assets", assets, "check", junk}, 1},
        {"masterdata", {"--assets", assets, "decrypt", junk}, 1},
        {"masterdata", {"--assets", assets, "encrypt", junk, (dir / "m.bytes").string()}, 1},
    };
    for (const auto& c : cases) {
        auto r = Run(c.tool, c.args);
        std::string line = c.tool;
        for (const auto& a : c.args) line += " " + a;
        EXPECT_EQ(r.status, c.status) << line << "\n" << Stderr();
        if (c.status != 0) {
            EXPECT_FALSE(Stderr().empty()) << line << ": a failure says why";
        }
    }
    // The rejected input must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(dir / "s.dat"));
    EXPECT_FALSE(fs::exists(dir / "m.bytes"));
}

TEST_F(ToolsTest, SaveToolWritesWhatTheGameReads) {
    // The member named unknown is not part of the record. It must not make the write fail, and the
    // printed record further down has to match ToJson, which does not contain it.
    const std::string in =
        R"({"stage":{"current_area_id":3,"current_task":2,"current_stage_index":4},"currency":{"virtual_currency":321},"unknown":1})";
    WriteText(dir / "in.json", in);
    // The path must be the one UserData itself reads, because Reload and Instance are given no
    // path.
    const std::string save = (dir / "data" / Mivaro::UserData::FILE_NAME).string();
    ASSERT_EQ(Run("savetool", {"--assets", assets, "write", (dir / "in.json").string(), save}).status, 0) << Stderr();

    // The game, under the shipped password, reads it.
    Mivaro::Settings::Reset();
    Mivaro::UserData::Reload();
    auto& data = Mivaro::UserData::Instance();
    EXPECT_EQ(data.stage.current_area_id, 3);
    EXPECT_EQ(data.stage.current_stage_index, 4);
    EXPECT_EQ(data.currency.virtual_currency, 321);

    auto shown = Run("savetool", {"--assets", assets, "show", save});
    ASSERT_EQ(shown.status, 0) << Stderr();
    // show adds one line break after the record's text, so it is added here as well.
    EXPECT_EQ(shown.out, data.ToJson() + "\n");

    // Writing again keeps the previous file as the backup, as the game does.
    auto first = ReadFile(save);
    ASSERT_EQ(Run("savetool", {"--assets", assets, "write", (dir / "in.json").string(), save}).status, 0);
    EXPECT_EQ(ReadFile(save + ".bac"), first);
}

TEST_F(ToolsTest, MasterDataRoundTrip) {
    // The odd spacing and the final line break are deliberate: the text must return byte for byte,
    // which a tool that parsed and rewrote the JSON would not achieve.
    const std::string text = "{\n  \"ui_next\": \"つぎへ\"\n}\n";
    WriteText(dir / "doc.json", text);
    const std::string master = (dir / "string_ja.bytes").string();
    ASSERT_EQ(Run("masterdata", {"--assets", assets, "encrypt", (dir / "doc.json").string(), master}).status, 0)
        << Stderr();
    auto decrypted = Run("masterdata", {"--assets", assets, "decrypt", master});
    EXPECT_EQ(decrypted.status, 0);
    EXPECT_EQ(decrypted.out, text);
    // With a second path the text goes to that file instead of standard output.
    ASSERT_EQ(Run("masterdata", {"--assets", assets, "decrypt", master, (dir / "out.json").string()}).status, 0);
    EXPECT_EQ(ReadText(dir / "out.json"), text);
    EXPECT_EQ(Run("masterdata", {"--assets", assets, "check", master}).status, 0);

    Mivaro::Settings::Reset();  // the game's loader reads the tool's file
    EXPECT_EQ(Mivaro::MasterDataLoader::Load(ReadFile(master)), text);

    // A master file made under another password is reported, not misread.
    fs::create_directories(dir / "other");
    // The password comes from settings.json in the directory given by --assets, so a second
    // directory is enough to try another one.
    WriteText(dir / "other/settings.json", R"({"save_password":"OtherPassword012"})");
    EXPECT_EQ(Run("masterdata", {"--assets", (dir / "other").string(), "check", master}).status, 1);
}
