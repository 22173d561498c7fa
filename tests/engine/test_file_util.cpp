// The file layer every kept file goes through, and the one JSON reader: what stands at a file's
// name (a link, a directory, a FIFO, a device, an oversized file) is never followed, waited on or
// read past its cap, and deep nesting is refused before it is parsed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/JsonReader.h"
#include "support/TempDir.h"

using Engine::FileError;
using Engine::FileUtil;
namespace fs = std::filesystem;

namespace {

// What can be planted at a file's name.
enum class Planted { Nothing, File, LinkToFile, LinkToDirectory, Directory, Fifo, DevZeroLink, Oversized };

// A fresh temporary tree for each case: tests plant things under "data", while "outside" holds
// what the planted links point to. `dir` must stay the first member, since the initialisers of
// both paths use it.
struct DataScene {
    Support::TempDir dir{"wi-file-util"};
    fs::path outsideFile = dir / "outside/target.txt";
    fs::path outsideDir = dir / "outside/dir";
    DataScene() {
        // ExpectOutsideUntouched compares against exactly this text and mode. The chmod sets 0644
        // outright, so the result does not hang on the umask the tests run under.
        Support::WriteFile(outsideFile, "keep me");
        ::chmod(outsideFile.c_str(), 0644);
        fs::create_directories(outsideDir);
    }
    // Puts one kind of thing at data/<name> and returns that path, also for Nothing, where only
    // the parent directory is made. The name must be free for the link and FIFO kinds, because
    // creating them over an existing entry fails.
    fs::path Plant(Planted kind, const std::string& name) {
        const fs::path p = dir / "data" / name;
        fs::create_directories(p.parent_path());
        switch (kind) {
            case Planted::Nothing: break;
            case Planted::File: Support::WriteFile(p, "old"); break;
            case Planted::LinkToFile: fs::create_symlink(outsideFile, p); break;
            case Planted::LinkToDirectory: fs::create_symlink(outsideDir, p); break;
            // The child makes the directory non-empty, so a plain remove of it fails as well.
            case Planted::Directory: fs::create_directories(p / "inside"); break;
            // Nothing ever opens the other end, so a blocking open for reading would hang the test
            // instead of failing it.
            case Planted::Fifo: EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0); break;
            // /dev/zero has no end: a reader that went by end of file alone would not come back.
            case Planted::DevZeroLink: fs::create_symlink("/dev/zero", p); break;
            // 4096 bytes is four times the 1024 cap the reading tests pass.
            case Planted::Oversized: Support::WriteFile(p, std::string(4096, '[')); break;
        }
        return p;
    }
    // The outside is as it was: nothing written through a link.
    void ExpectOutsideUntouched(const std::string& what) const {
        EXPECT_EQ(Support::ReadText(outsideFile), "keep me") << what;
        struct stat st {};
        // stat follows links, which is fine here because outsideFile is itself the target. A
        // failed ASSERT leaves only this method, not the calling test.
        ASSERT_EQ(::stat(outsideFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << what;
        // A file created through the link to a directory would turn up here.
        EXPECT_TRUE(fs::is_empty(outsideDir)) << what;
    }
};

// Labels for failure messages. There is no default case, so a compiler that checks enum switches
// can point at a kind left out; the last return serves only values outside the enum.
const char* Name(Planted k) {
    switch (k) {
        case Planted::Nothing: return "nothing";
        case Planted::File: return "a file";
        case Planted::LinkToFile: return "a link to a file";
        case Planted::LinkToDirectory: return "a link to a directory";
        case Planted::Directory: return "a directory";
        case Planted::Fifo: return "a FIFO";
        case Planted::DevZeroLink: return "a link to /dev/zero";
        case Planted::Oversized: return "an oversized file";
    }
    return "?";
}

// Kept by hand beside the enum: a new kind is tested only once it is added here too, and each
// switch over the kinds then needs an expectation for it.
const Planted kAll[] = {Planted::Nothing,   Planted::File, Planted::LinkToFile,  Planted::LinkToDirectory,
                        Planted::Directory, Planted::Fifo, Planted::DevZeroLink, Planted::Oversized};

}  // namespace

TEST(FileUtil, ReadsOnlyARegularFileUnderItsCapAndNeverWaits) {
    // Each planted kind: read with a cap of 1 KB. Only the small regular file is read.
    for (Planted kind : kAll) {
        DataScene s;
        const fs::path p = s.Plant(kind, "file.json");
        // Stays 0 if nothing is thrown, so a read that wrongly succeeds fails the errno checks
        // below.
        int code = 0;
        std::string text;
        try {
            text = FileUtil::ReadText(p, 1024);
        } catch (const FileError& e) {
            code = e.code;
        }
        switch (kind) {
            // No check of `code` is needed: had the read thrown, `text` would still be empty.
            case Planted::File: EXPECT_EQ(text, "old"); break;
            case Planted::Nothing: EXPECT_EQ(code, ENOENT) << Name(kind); break;
            case Planted::LinkToFile:
            case Planted::LinkToDirectory:
            // The three links give the same answer whatever they point to, so the link itself is
            // refused, not its target.
            case Planted::DevZeroLink: EXPECT_EQ(code, ELOOP) << Name(kind); break;
            case Planted::Directory:
            case Planted::Fifo: EXPECT_EQ(code, EINVAL) << Name(kind); break;
            case Planted::Oversized: EXPECT_EQ(code, EFBIG) << Name(kind); break;
        }
        s.ExpectOutsideUntouched(Name(kind));
    }
}

// The shipped data's read: through a link to a regular file, but a FIFO (which would wait for a
// writer), a device, a directory or an oversized file is refused at once.
TEST(FileUtil, AssetReadsFollowLinksButTakeOnlyARegularFileUnderItsCap) {
    for (Planted kind : kAll) {
        DataScene s;
        const fs::path p = s.Plant(kind, "asset.json");
        int code = 0;
        std::string text;
        try {
            // The bytes are turned into text only to compare them with what was planted.
            const std::vector<uint8_t> bytes = FileUtil::ReadRegularFile(p, 1024);
            text.assign(bytes.begin(), bytes.end());
        } catch (const FileError& e) {
            code = e.code;
        }
        switch (kind) {
            case Planted::File: EXPECT_EQ(text, "old"); break;
            case Planted::LinkToFile: EXPECT_EQ(text, "keep me"); break;
            case Planted::Nothing: EXPECT_EQ(code, ENOENT) << Name(kind); break;
            case Planted::LinkToDirectory:
            case Planted::Directory:
            case Planted::Fifo:
            // Here the target decides, as links are followed: a link to a directory or to
            // /dev/zero gives the same EINVAL as a bare directory, where ReadText answers ELOOP.
            case Planted::DevZeroLink: EXPECT_EQ(code, EINVAL) << Name(kind); break;
            case Planted::Oversized: EXPECT_EQ(code, EFBIG) << Name(kind); break;
        }
        s.ExpectOutsideUntouched(Name(kind));
    }
}

// A mapped asset takes what a read takes, and refuses what a read refuses; its bytes stay the same
// after its pages are handed back.
TEST(FileUtil, AMappedAssetIsTheFileARegularReadGivesAndNothingElse) {
    for (Planted kind : kAll) {
        DataScene s;
        const fs::path p = s.Plant(kind, "asset.json");
        int code = 0;
        std::string text, again;
        try {
            const auto mapped = FileUtil::MapRegularFile(p, 1024);
            // Both strings are copies, because the mapping's owner goes out of scope with the try
            // block. The first is taken before the pages are dropped, the second has to bring them
            // in again.
            text.assign(mapped->bytes().begin(), mapped->bytes().end());
            mapped->DropResident();
            again.assign(mapped->bytes().begin(), mapped->bytes().end());
        } catch (const FileError& e) {
            code = e.code;
        }
        // Holds for refused kinds as well, where both strings stay empty.
        EXPECT_EQ(again, text) << Name(kind);
        switch (kind) {
            case Planted::File: EXPECT_EQ(text, "old"); break;
            case Planted::LinkToFile: EXPECT_EQ(text, "keep me"); break;
            case Planted::Nothing: EXPECT_EQ(code, ENOENT) << Name(kind); break;
            case Planted::LinkToDirectory:
            case Planted::Directory:
            case Planted::Fifo:
            case Planted::DevZeroLink: EXPECT_EQ(code, EINVAL) << Name(kind); break;
            case Planted::Oversized: EXPECT_EQ(code, EFBIG) << Name(kind); break;
        }
        s.ExpectOutsideUntouched(Name(kind));
    }
    // An empty file is the edge case of mapping: mmap rejects a length of zero, yet the call must
    // return an object with no bytes and not an error.
    Support::TempDir dir("wi_map");
    const fs::path empty = dir.Write("empty.bin", std::string());
    EXPECT_TRUE(FileUtil::MapRegularFile(empty, 1024)->bytes().empty());
}

// Runs the 64 pairings of what stands at the name and what stands at the temporary, each in its
// own scene, so a leftover of one pairing cannot help or hinder the next.
TEST(FileUtil, AReplacementLandsInAFileOfItsOwnWhateverStoodThere) {
    for (Planted atFile : kAll) {
        for (Planted atTemporary : kAll) {
            DataScene s;
            const std::string what = std::string(Name(atFile)) + " at the file, " + Name(atTemporary) + " at its .tmp";
            const fs::path p = s.Plant(atFile, "file.json");
            // This name has to match FileUtil::TemporaryPath(p), or the planted thing would not be
            // in the way of the replacement.
            s.Plant(atTemporary, "file.json.tmp");
            bool replaced = true;
            try {
                FileUtil::ReplaceDurably(p, "new");
            } catch (const FileError&) {
                replaced = false;
            }
            s.ExpectOutsideUntouched(what);
            // A directory, at the name or at its temporary, keeps the new file out (it may hold
            // someone's files); everything else gives way.
            EXPECT_EQ(replaced, atFile != Planted::Directory && atTemporary != Planted::Directory) << what;
            if (!replaced) continue;
            struct stat st {};
            // lstat and not stat: a link still standing at the name must show up as a link, not as
            // the regular file behind it.
            ASSERT_EQ(::lstat(p.c_str(), &st), 0) << what;
            EXPECT_TRUE(S_ISREG(st.st_mode)) << what;
            // A file rewritten in place would have kept its earlier mode, so this also tells a new
            // file from an old one with new text.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << what << ": owner-only";
            EXPECT_EQ(st.st_nlink, 1u) << what;
            EXPECT_EQ(FileUtil::ReadText(p, 1024), "new") << what;
            EXPECT_FALSE(FileUtil::Exists(FileUtil::TemporaryPath(p))) << what;
        }
    }
}

TEST(FileUtil, AFileKeptOpenIsOurOwnRegularFileOnly) {
    for (Planted kind : kAll) {
        DataScene s;
        const fs::path p = s.Plant(kind, "app.log");
        int fd = -1;
        try {
            fd = FileUtil::OpenOwnFile(p, true);
        } catch (const FileError&) {
        }
        // An oversized file opens too, since this call takes no cap.
        const bool opens = kind == Planted::Nothing || kind == Planted::File || kind == Planted::Oversized;
        EXPECT_EQ(fd >= 0, opens) << Name(kind);
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "x", 1), 1);
            ::close(fd);
            // Shows both the emptying and the write: without the emptying, "old" would leave more
            // than the single "x" behind.
            EXPECT_EQ(Support::ReadText(p), "x") << Name(kind) << ": emptied, then written";
        }
        s.ExpectOutsideUntouched(Name(kind));
    }
    // A second name for another file (a hard link) is not ours alone.
    DataScene s;
    // A hard link is a regular file with no link to follow, so a check of the type alone would
    // accept it; its link count of two gives it away. The refusal must come before the emptying,
    // or "keep me" would already be lost.
    const fs::path p = s.dir / "data/app.log";
    fs::create_directories(p.parent_path());
    fs::create_hard_link(s.dir / "outside/target.txt", p);
    EXPECT_THROW(FileUtil::OpenOwnFile(p, true), FileError);
    s.ExpectOutsideUntouched("a hard link");
}

TEST(FileUtil, ADamagedFileIsSetAsideUnderTheFirstFreeNameAndNeverOverOne) {
    DataScene s;
    const fs::path base = s.dir / "data/daily.json";
    for (int n = 0; n < 3; ++n) {
        // Each earlier round moved the file away, so it is planted anew and then given a text that
        // tells the rounds apart.
        s.Plant(Planted::File, "daily.json");
        Support::WriteFile(base, "damaged " + std::to_string(n));
        const auto aside = FileUtil::SetAside(base, base, 3);
        ASSERT_TRUE(aside);
        // Slots fill in order: round 0 lands at CorruptPath(base, 0), round 2 at CorruptPath(base,
        // 2).
        EXPECT_EQ(*aside, FileUtil::CorruptPath(base, n));
    }
    Support::WriteFile(base, "one more");
    EXPECT_FALSE(FileUtil::SetAside(base, base, 3)) << "three are kept: the fourth is removed";
    EXPECT_FALSE(FileUtil::Exists(base));
    // The oldest copies stay where they are; a full set does not push one out to make room.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Support::ReadText(FileUtil::CorruptPath(base, n)), "damaged " + std::to_string(n));
    // A link is set aside as the link, not its target.
    fs::create_symlink(s.outsideFile, base);
    // Frees slot 2 while 0 and 1 stay taken, so 2 is the first free name for the link.
    fs::remove(FileUtil::CorruptPath(base, 2));
    EXPECT_EQ(FileUtil::SetAside(base, base, 3), FileUtil::CorruptPath(base, 2));
    EXPECT_TRUE(fs::is_symlink(FileUtil::CorruptPath(base, 2)));
    s.ExpectOutsideUntouched("a link set aside");
}

TEST(FileUtil, AWholeTemporaryComesBackAndAnyOtherGoes) {
    // `text` matters only for Planted::File; the other kinds leave it empty.
    struct Case {
        const char* what;
        Planted temporary;
        std::string text;
        bool comesBack;
    };
    const Case cases[] = {
        {"a whole temporary", Planted::File, "{\"whole\":true}", true},
        {"a cut-off temporary", Planted::File, "{\"who", false},
        {"a link", Planted::LinkToFile, "", false},
        {"a FIFO", Planted::Fifo, "", false},
        {"nothing", Planted::Nothing, "", false},
    };
    for (const Case& c : cases) {
        DataScene s;
        const fs::path p = s.Plant(Planted::File, "level_progress.json");
        const fs::path tmp = s.Plant(c.temporary, "level_progress.json.tmp");
        // Plant wrote "old", which is not JSON, so the case's own text has to replace it.
        if (c.temporary == Planted::File) Support::WriteFile(tmp, c.text);
        // The caller's check decides what counts as whole: the cut-off text does not parse, so the
        // temporary is dropped and the file keeps "old".
        const bool back = FileUtil::RecoverTemporary(p, 1024, [](std::string_view t) {
            return !Engine::ParseJson(t, {1024, 4}).is_discarded();
        });
        EXPECT_EQ(back, c.comesBack) << c.what;
        EXPECT_EQ(Support::ReadText(p), c.comesBack ? c.text : "old") << c.what;
        EXPECT_FALSE(FileUtil::Exists(tmp)) << c.what << ": the temporary is gone either way";
        s.ExpectOutsideUntouched(c.what);
    }
}

TEST(JsonReader, RefusesDeepNestingAndOversizedTextBeforeParsing) {
    // 160000 bytes, well under the 1u << 20 limit its case sets, so only the depth limit can
    // refuse it.
    const std::string deep = std::string(80000, '[') + std::string(80000, ']');
    struct Case {
        std::string text;
        Engine::JsonLimits limits;
        bool accepted;
        const char* reason;
    };
    // The limits are {bytes, depth}. The first text nests object, array, object, which makes three
    // levels: accepted at 3, refused at 2. The padded "1" is 51 bytes against a limit of 20.
    const Case cases[] = {
        {R"({"a":[1,{"b":2}]})", {100, 3}, true, ""},
        {R"({"a":[1,{"b":2}]})", {100, 2}, false, "nested more than 2"},
        {R"({"a":"[[[[[[[[[[\"[[["})", {100, 2}, true, ""},  // brackets in strings are text
        {deep, {1u << 20, 64}, false, "nested more than 64"},
        {std::string(50, ' ') + "1", {20, 4}, false, "larger than 20"},
        {"{\"a\":", {100, 4}, false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto doc = Engine::ParseJson(c.text, c.limits, &error);
        EXPECT_EQ(!doc.is_discarded(), c.accepted) << c.text.substr(0, 40);
        if (!c.accepted) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // The text nests 80000 deep; an answer of 1000 shows the count did not run on.
    EXPECT_EQ(Engine::JsonDepth(deep, 1000), 1000) << "counting stops at the limit";
}
