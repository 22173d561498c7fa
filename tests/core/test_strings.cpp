/*
 * These tests drive the string table from JSON text to finished sentence: loading, lookup by key,
 * filling of placeholders, and the choice of the resource file from the language. The table is
 * static and public in StringManager, so tests set, clear and inspect it directly and must not
 * count on what an earlier one left there. The last test turns from made-up tables to the shipped
 * one and compares it with its source and with the keys listed here.
 */
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "CoreTestEnv.h"
#include "core/Constants.h"
#include "core/Language.h"
#include "core/MasterDataLoader.h"
#include "core/ResourcePath.h"

using Mivaro::Language;
using Mivaro::MasterDataLoader;
using Mivaro::ResourcePath;
using Mivaro::StringManager;
using Mivaro::UserData;

namespace {
// Tasks per area of the island: area 1 has 6, area 2 has 7, area 3 has 7, area 4 has 8.
constexpr int kTasksPerArea[] = {6, 7, 7, 8};
}  // namespace

using StringsTest = CoreTest;

// A lookup never fails: a key without an entry comes back as its own text, so a gap shows up on
// screen as the key. A null key gives an empty string, and an entry that exists but is empty stays
// empty instead of falling back to its key.
TEST_F(StringsTest, FindAndItsFallbacks) {
    ASSERT_TRUE(StringManager::LoadFromText(R"({"ui_play":"あそぶ","area_name_2":"港","task_1_3":"灯台","empty":""})"));
    struct Case {
        const char* key;
        std::string expect;
    };
    const Case cases[] = {
        {"ui_play", "あそぶ"}, {"missing_key", "missing_key"}, {"", ""}, {nullptr, ""}, {"empty", ""},
        {"UI_PLAY", "UI_PLAY"},
    };
    // A null key is swapped for a readable word in the message, because streaming a null char
    // pointer is undefined.
    for (const auto& c : cases) EXPECT_EQ(StringManager::Find(c.key), c.expect) << (c.key ? c.key : "(null)");
    EXPECT_EQ(StringManager::Find(std::string("ui_play")), "あそぶ");
    EXPECT_EQ(StringManager::GetAreaName(2), "港");
    EXPECT_EQ(StringManager::GetTaskName(1, 3), "灯台");
    // Area and task names are looked up under keys built from the numbers, so an unknown area 7
    // yields the built key area_name_7.
    EXPECT_EQ(StringManager::GetAreaName(7), "area_name_7");
    EXPECT_EQ(StringManager::GetTaskName(4, 0), "task_4_0");
}

TEST_F(StringsTest, FindAndReplace) {
    ASSERT_TRUE(StringManager::LoadFromText(
        R"({"ui_area_clear_body":"エリアクリア！","ui_stage_clear":"{0} クリア！","twice":"{0}と{0}","braces":"{{0}} は {0}、{1} はそのまま"})"));
    // A text without a placeholder comes back unchanged and the value is dropped without an error.
    EXPECT_EQ(StringManager::FindAndReplace("ui_area_clear_body", "港"), "エリアクリア！");
    EXPECT_EQ(StringManager::FindAndReplace("ui_stage_clear", "砂浜 3"), "砂浜 3 クリア！");
    EXPECT_EQ(StringManager::FindAndReplace("twice", "島"), "島と島");
    // Doubled braces stand for literal ones: {{0}} becomes {0} and is not filled afterwards, the
    // plain {0} becomes X, and {1} stays because only one value is given.
    EXPECT_EQ(StringManager::FindAndReplace("braces", "X"), "{0} は X、{1} はそのまま");
    // The fallback key goes through replacement too: the missing key no_such_key_{0} is returned
    // as text, and its {0} is then filled with 1.
    EXPECT_EQ(StringManager::FindAndReplace("no_such_key_{0}", "1"), "no_such_key_1");
}

TEST_F(StringsTest, FormatArgsFillsEachGivenPlaceholder) {
    struct Case {
        const char* format;
        std::vector<std::string> params;
        const char* expected;
    };
    // Placeholders may repeat and come in any order, so {1}{0}{1} with a and b gives bab. The
    // whole number between the braces counts: {12} is index 12, which has no value here, and not
    // index 1 followed by a 2. An unclosed brace is copied as it stands.
    const Case cases[] = {
        {"{0}\nステージ {1} / {2}", {"浜辺", "3", "10"}, "浜辺\nステージ 3 / 10"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{2} は {0}", {"x"}, "{2} は x"},            // not given: left as written
        {"{{1}} {1}", {"a", "b"}, "{1} b"},
        {"{0", {"a"}, "{0"},
        {"{12}", {"a", "b"}, "{12}"},
        {"", {"a"}, ""},
        {"{0}", {}, "{0}"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringManager::FormatArgs(c.format, c.params), c.expected) << c.format;
    EXPECT_EQ(StringManager::Format("{0}-{1}", "p"), "p-{1}") << "one argument fills {0} only";
}

TEST_F(StringsTest, TableLoadingRules) {
    EXPECT_TRUE(StringManager::LoadFromText(R"({"a":"1","a":"2","u":"\u6e2f\ud83c\udf0a","n":5,"o":{"x":"y"}})"));
    EXPECT_EQ(StringManager::Find("a"), "2") << "a key that occurs twice takes its last value";
    EXPECT_EQ(StringManager::Find("u"), "港🌊");
    EXPECT_EQ(StringManager::Find("n"), "n") << "members that are not texts are skipped";
    EXPECT_EQ(StringManager::stringTable.size(), 2u);

    for (const char* notAnObject : {"[\"a\"]", "\"text\"", "", "{\"a\":", "null"}) {
        // An entry is put back in each round, so that the empty table afterwards proves that the
        // failed load cleared it.
        StringManager::stringTable["keep"] = "x";
        EXPECT_FALSE(StringManager::LoadFromText(notAnObject)) << notAnObject;
        EXPECT_TRUE(StringManager::stringTable.empty()) << notAnObject;
    }
}

TEST_F(StringsTest, LanguagePrefixesAndPaths) {
    struct Case {
        const char* prefix;
        const char* safe;
    };
    // Every prefix here ends up as ja, even the well-formed en and ko. The match is exact, so JA
    // is not accepted as such, and ../x cannot steer the path out of the Master folder because the
    // path is built from the safe prefix.
    const Case cases[] = {{"ja", "ja"}, {"en", "ja"}, {"ko", "ja"}, {"", "ja"}, {"JA", "ja"}, {"../x", "ja"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Language::SafePrefix(c.prefix), c.safe) << c.prefix;
        EXPECT_EQ(ResourcePath::StringMaster(c.prefix), std::string("Master/string_") + c.safe);
    }
    EXPECT_EQ(Language::FromSystemSetting(), "ja");
    EXPECT_EQ(Language::DEFAULT, "ja");
    EXPECT_EQ(ResourcePath::BgmPath("BGM2"), "BGM/BGM2");
    EXPECT_STREQ(Mivaro::Constants::BGM_NAMES[0], "BGM1");
    EXPECT_STREQ(Mivaro::Constants::BGM_NAMES[3], "BGM4");
}

TEST_F(StringsTest, LinksComeFromTheSettings) {
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(
        R"({"save_password":"TestPassword0123","url_support":"https://s.example/form","url_license":"https://s.example/lic","url_our_apps":"https://s.example/apps"})"));
    EXPECT_EQ(Mivaro::Constants::Url::SUPPORT(), "https://s.example/form");
    EXPECT_EQ(Mivaro::Constants::Url::LICENSE(), "https://s.example/lic");
    EXPECT_EQ(Mivaro::Constants::Url::OUR_APPS(), "https://s.example/apps");
}

TEST_F(StringsTest, LoadFromResourceUsesTheJapaneseTableForEveryLanguage) {
    fs::path root = dir / "assets";
    fs::create_directories(root / "Master");
    // Save writes the encrypted form that LoadFromResource expects. The file on disk ends in
    // .bytes, while the resource path leaves the extension out.
    ASSERT_TRUE(MasterDataLoader::Save(R"({"ui_next":"つぎへ"})", (root / "Master/string_ja.bytes").string()));
    Engine::Resources::SetRoot(root);
    for (const char* stored : {"en", "ko", "", "ja"}) {
        // The record is reloaded and the table emptied in each round, so a text found afterwards
        // must come from this round's load and not from the previous language.
        UserData::Reload();
        StringManager::stringTable.clear();
        UserData::Instance().language.language = stored;
        StringManager::LoadFromResource();
        EXPECT_EQ(StringManager::Find("ui_next"), "つぎへ") << "stored language '" << stored << "'";
    }
}

TEST_F(StringsTest, LoadFromResourceFailures) {
    fs::path root = dir / "assets";
    fs::create_directories(root / "Master");
    Engine::Resources::SetRoot(root);
    std::vector<std::string> errors;
    // The sink captures the local vector by reference, so it has to be removed before the test
    // returns; otherwise a later log call would write to a destroyed object.
    Engine::Log::SetSink([&](Engine::LogLevel level, const std::string& m) {
        if (level == Engine::LogLevel::Error) errors.push_back(m);
    });
    // No resource, or one that cannot be decrypted: the table keeps what it held.
    StringManager::stringTable = {{"ui_play", "あそぶ"}};
    StringManager::LoadFromResource();
    EXPECT_EQ(StringManager::Find("ui_play"), "あそぶ");
    WriteText(root / "Master/string_ja.bytes", std::string(80, 'z'));
    StringManager::LoadFromResource();
    EXPECT_EQ(StringManager::Find("ui_play"), "あそぶ");
    // Decrypted text that is not a JSON object: the table is left empty, lookups show keys.
    ASSERT_TRUE(MasterDataLoader::Save("[\"not\",\"an\",\"object\"]", (root / "Master/string_ja.bytes").string()));
    // This file decrypts well, so the failure comes one step later, in LoadFromText, which empties
    // the table before giving up. That is why the result differs from the two failures above,
    // which stop before the table is touched.
    StringManager::LoadFromResource();
    EXPECT_TRUE(StringManager::stringTable.empty());
    // Each failure is logged as an error naming the table.
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& e : errors) EXPECT_NE(e.find("Master/string_ja"), std::string::npos) << e;
    Engine::Log::SetSink(nullptr);
    EXPECT_EQ(StringManager::Find("ui_play"), "ui_play");
}

// The shipped table: the master file decrypts to its source, and every key the game asks for has a text.
TEST_F(StringsTest, ShippedTableMatchesItsSourceAndHasEveryKey) {
    // The shipped file can only be read with the shipped settings, so they must be in force before
    // the load below.
    Mivaro::Settings::Reset();  // the shipped password
    ASSERT_TRUE(Mivaro::Settings::IsLoaded()) << Mivaro::Settings::LastError();
    const std::string source = ReadText(kSourceDir / "assets-src/strings_ja.json");
    ASSERT_FALSE(source.empty());
    auto shipped = MasterDataLoader::Load(ReadFile(kSourceDir / "assets/Master/string_ja.bytes"));
    ASSERT_TRUE(shipped.has_value()) << "assets/Master/string_ja does not decrypt";
    // The comparison is byte for byte: even a change of spacing in the source calls for a new
    // master file.
    EXPECT_EQ(*shipped, source) << "regenerate it: masterdata encrypt assets-src/strings_ja.json assets/Master/string_ja.bytes";

    std::vector<std::string> keys = {
        "ui_stage_clear", "ui_next", "ui_play", "ui_area_clear_body", "ui_all_area_finished",
        "ui_dialog_error_video", "ui_review_confirm_title", "ui_review_confirm_body", "ui_review_confirm_ok",
        "ui_review_confirm_cancel", "ui_setting_version",
    };
    // Area ids start at 1 but the array at 0. Area 1 adds area_name_1 and task_1_0 to task_1_5. A
    // higher LAST_AREA_ID needs another entry in kTasksPerArea, or the index runs past its end.
    for (int area = 1; area <= Mivaro::Constants::LAST_AREA_ID; ++area) {
        keys.push_back("area_name_" + std::to_string(area));
        for (int task = 0; task < kTasksPerArea[area - 1]; ++task)
            keys.push_back("task_" + std::to_string(area) + "_" + std::to_string(task));
    }
    StringManager::stringTable.clear();
    ASSERT_TRUE(StringManager::LoadFromText(*shipped));
    for (const auto& key : keys) {
        // The table is searched directly because Find would return the key for a missing entry,
        // and that non-empty text would hide the gap.
        auto it = StringManager::stringTable.find(key);
        ASSERT_NE(it, StringManager::stringTable.end()) << key;
        EXPECT_FALSE(it->second.empty()) << key;
    }
    // These texts receive a value at run time, and without {0} it would silently vanish.
    for (const char* withParam : {"ui_stage_clear", "ui_area_clear_body", "ui_setting_version"})
        EXPECT_NE(StringManager::Find(withParam).find("{0}"), std::string::npos) << withParam;
    // Through the resource path, as the game loads it.
    StringManager::stringTable.clear();
    StringManager::LoadFromResource();
    EXPECT_EQ(StringManager::GetAreaName(1), StringManager::stringTable.at("area_name_1"));
    // Had the load failed, the name would equal its key, so this tells a real text from the
    // fallback.
    EXPECT_NE(StringManager::GetAreaName(1), "area_name_1");
}
