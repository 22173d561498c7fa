// The save document's text and the reading rules, pinned field by field.
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>

#include "CoreTestEnv.h"
#include "core/MasterDataLoader.h"

using Mivaro::UserData;

namespace {

// A record with a value other than the constructed one in every persisted field.
void FillEveryField(UserData& d) {
    // These values must differ from the constructed ones: a field that is never written or never
    // read would otherwise still compare equal.
    d.setting.enable_bgm = false;
    // Quotes, escapes, a control byte, non-ASCII and one invalid UTF-8 byte (written as U+FFFD).
    d.setting.current_bgm_name = "BGM3 \"\xE5\xA4\x9C\"\\/\n\t\x01\xFF!";
    d.setting.enable_se = false;
    d.setting.enable_notification = false;
    d.history.opened_review1 = true;
    d.language.language = "en";
    // The numbers sit at the ends of their types, so a narrower conversion on the way to text or
    // back shows up: INT32_MAX must come out as 2147483647 and INT32_MIN, in the task below, as
    // -2147483648.
    d.currency.virtual_currency = INT32_MAX;
    // A unit writes as an empty object, so the count is what the text carries: two units give
    // [{},{}].
    d.units.resize(2);
    d.time.game_start_time = INT64_MAX;
    d.time.reward_ad_opened_at = -1700000000;
    d.tutorial.flag = 3;
    d.stage.current_area_id = 4;
    d.stage.current_task = INT32_MIN;
    d.stage.current_stage_index = 11;
}

// Written by the save code before its fields were described in one table.
const std::string kEveryFieldJson =
    "{\"setting\":{\"enable_bgm\":false,\"current_bgm_name\":\"BGM3 \\\"\xE5\xA4\x9C\\\"\\\\/\\n\\t\\u0001\xEF\xBF\xBD!\","
    "\"enable_se\":false,\"enable_notification\":false},\"history\":{\"opened_review1\":true},"
    "\"language\":{\"language\":\"en\"},\"currency\":{\"virtual_currency\":2147483647},\"units\":[{},{}],"
    "\"time\":{\"game_start_time\":9223372036854775807,\"reward_ad_opened_at\":-1700000000},"
    "\"tutorial\":{\"flag\":3},"
    "\"stage\":{\"current_area_id\":4,\"current_task\":-2147483648,\"current_stage_index\":11}}";

// Every persisted field of two records, compared one by one.
void ExpectSameFields(const UserData& got, const UserData& want, const std::string& name) {
    // EXPECT goes on after a mismatch, so one run names each field that differs; `name` tells
    // which caller or table row it came from.
    EXPECT_EQ(got.setting.enable_bgm, want.setting.enable_bgm) << name << ": setting.enable_bgm";
    EXPECT_EQ(got.setting.current_bgm_name, want.setting.current_bgm_name) << name << ": setting.current_bgm_name";
    EXPECT_EQ(got.setting.enable_se, want.setting.enable_se) << name << ": setting.enable_se";
    EXPECT_EQ(got.setting.enable_notification, want.setting.enable_notification)
        << name << ": setting.enable_notification";
    EXPECT_EQ(got.history.opened_review1, want.history.opened_review1) << name << ": history.opened_review1";
    EXPECT_EQ(got.language.language, want.language.language) << name << ": language.language";
    EXPECT_EQ(got.currency.virtual_currency, want.currency.virtual_currency) << name << ": currency.virtual_currency";
    // ASSERT leaves this helper, not the calling test. It guards the dereference below, at the
    // price of skipping the fields after it when the observable is missing.
    ASSERT_TRUE(got.currency.reactive_virtual_currency) << name;
    // Compared with the plain balance of `want`, not with its observable: the expected records are
    // built by assigning virtual_currency directly.
    EXPECT_EQ(got.currency.reactive_virtual_currency->Value(), want.currency.virtual_currency)
        << name << ": the coin observable mirrors the balance read";
    EXPECT_EQ(got.units.size(), want.units.size()) << name << ": units";
    EXPECT_EQ(got.time.game_start_time, want.time.game_start_time) << name << ": time.game_start_time";
    EXPECT_EQ(got.time.reward_ad_opened_at, want.time.reward_ad_opened_at) << name << ": time.reward_ad_opened_at";
    EXPECT_EQ(got.tutorial.flag, want.tutorial.flag) << name << ": tutorial.flag";
    EXPECT_EQ(got.stage.current_area_id, want.stage.current_area_id) << name << ": stage.current_area_id";
    EXPECT_EQ(got.stage.current_task, want.stage.current_task) << name << ": stage.current_task";
    EXPECT_EQ(got.stage.current_stage_index, want.stage.current_stage_index) << name << ": stage.current_stage_index";
}

}  // namespace

using UserDataFieldsTest = CoreTest;

// Follows one record through each stage: to text, into a file, back through the document reader,
// and at last through the game's load. The exact text pins member order and escaping too, so
// reordering the fields fails here even if reading still works.
TEST_F(UserDataFieldsTest, EveryFieldSavesToTheSameText) {
    UserData data;
    FillEveryField(data);
    EXPECT_EQ(data.ToJson(), kEveryFieldJson);
    ASSERT_TRUE(data.Save());
    auto bytes = ReadFile(SavePath());
    // The decoded text is compared, so the file must hold just what ToJson gives, with nothing
    // added around it.
    EXPECT_EQ(Mivaro::MasterDataLoader::Decode(bytes), kEveryFieldJson);

    // Read back, every field is as written (the invalid byte as its replacement).
    UserData want;
    FillEveryField(want);
    // The one field that does not come back as it was set: byte FF was written as the three bytes
    // EF BF BD, and those are what the reader returns.
    want.setting.current_bgm_name = "BGM3 \"\xE5\xA4\x9C\"\\/\n\t\x01\xEF\xBF\xBD!";
    auto read = UserData::ReadSaveFile(SavePath());
    // ASSERT, since the record is dereferenced next and a failed read may have none.
    ASSERT_EQ(read.status, UserData::ReadResult::Status::Ok) << read.error;
    ExpectSameFields(*read.record, want, "saved and read");
    // Writing what was read gives the same text again: the replacement character is valid UTF-8,
    // so a second pass does not change it.
    EXPECT_EQ(read.record->ToJson(), kEveryFieldJson);

    // The game's load takes the same fields, with the negative task clamped to the first.
    want.stage.current_task = 0;
    // Instance() after Reload() has to show what the file holds. INT32_MIN becomes task 0 on this
    // path, while the document reader above returned it unchanged; area 4 and stage index 11 pass
    // through both.
    UserData::Reload();
    ExpectSameFields(UserData::Instance(), want, "saved and loaded");
}

// Each row is parsed with FromJson and compared with a constructed record changed by the row's
// function. The table separates two outcomes: a member that is wrong-typed or out of range costs
// just that member, while text that is no valid JSON object costs the whole record.
TEST_F(UserDataFieldsTest, ReadingRulesFieldByField) {
    struct Case {
        const char* name;
        std::string json;
        // Applied to a constructed record to give the expected one; empty: the text gives no record.
        std::function<void(UserData&)> expect;
    };
    // Does nothing, but is not empty: the row expects a record with the constructed values. A
    // nullptr in its place would mean that no record is expected.
    const auto defaults = [](UserData&) {};
    const Case cases[] = {
        {"empty object", "{}", defaults},
        {"every field",
         R"({"setting":{"enable_bgm":false,"current_bgm_name":"B","enable_se":false,"enable_notification":false},)"
         R"("history":{"opened_review1":true},"language":{"language":"en"},"currency":{"virtual_currency":7},)"
         R"("units":[{}],"time":{"game_start_time":5,"reward_ad_opened_at":-6},"tutorial":{"flag":100},)"
         R"("stage":{"current_area_id":2,"current_task":3,"current_stage_index":4}})",
         [](UserData& d) {
             // Positional, in the order the document lists the members: enable_bgm,
             // current_bgm_name, enable_se, enable_notification. The time and stage values below
             // work the same way, so a reordered struct needs these lists changed too.
             d.setting = {false, "B", false, false};
             d.history.opened_review1 = true;
             d.language.language = "en";
             d.currency.virtual_currency = 7;
             d.units.resize(1);
             d.time = {5, -6};
             d.tutorial.flag = 100;
             d.stage = {2, 3, 4};
         }},
        {"any order, whitespace, unknown members ignored",
         R"({ "future": {"x": [1, 2]}, "stage" : { "current_stage_index" : 2, "extra": null, "current_area_id": 3 },
              "tutorial": {"flag": 1, "flag2": 9}, "history": {"opened_review1": true, "opened_review2": true} })",
         [](UserData& d) {
             // current_task is absent from the text and keeps its constructed value. "flag2" and
             // "opened_review2" begin like real members and must not be taken for them.
             d.stage.current_area_id = 3;
             d.stage.current_stage_index = 2;
             d.tutorial.flag = 1;
             d.history.opened_review1 = true;
         }},
        {"wrong-typed booleans read as absent",
         R"({"setting":{"enable_bgm":"false","enable_se":0,"enable_notification":null},)"
         R"("history":{"opened_review1":1}})",
         defaults},
        {"wrong-typed strings read as absent",
         R"({"setting":{"current_bgm_name":5},"language":{"language":false}})", defaults},
        {"a null music name reads as absent", R"({"setting":{"current_bgm_name":null}})", defaults},
        {"a null language becomes ja", R"({"language":{"language":null}})",
         [](UserData& d) { d.language.language = "ja"; }},
        {"an empty language stays empty", R"({"language":{"language":""}})", defaults},
        {"a language record without its member", R"({"language":{}})", defaults},
        {"a null language record", R"({"language":null})", defaults},
        {"32-bit fields at their limits",
         R"({"currency":{"virtual_currency":2147483647},"stage":{"current_area_id":-2147483648,)"
         R"("current_task":0,"current_stage_index":-1}})",
         [](UserData& d) {
             d.currency.virtual_currency = INT32_MAX;
             // Negative values stay here, because FromJson checks type and range but does not
             // clamp; clamping belongs to the game's load. One step further, 2147483648 or
             // -2147483649 in the next row, reads as absent.
             d.stage = {INT32_MIN, 0, -1};
         }},
        {"32-bit fields out of range or not integers read as absent",
         R"({"currency":{"virtual_currency":2147483648},"stage":{"current_area_id":-2147483649,)"
         R"("current_task":1.0,"current_stage_index":"2"},"tutorial":{"flag":true}})",
         defaults},
        {"64-bit fields at their limits",
         R"({"time":{"game_start_time":9223372036854775807,"reward_ad_opened_at":-9223372036854775808}})",
         [](UserData& d) { d.time = {INT64_MAX, INT64_MIN}; }},
        {"64-bit fields out of range or not integers read as absent",
         R"({"time":{"game_start_time":9223372036854775808,"reward_ad_opened_at":1e3}})", defaults},
        {"a number beyond 64 bits reads as absent", R"({"time":{"game_start_time":18446744073709551616}})",
         defaults},
        {"wrong-typed records read as absent",
         R"({"setting":[],"history":"x","language":1,"currency":null,"units":{},"time":[],"tutorial":true,)"
         R"("stage":"1"})",
         defaults},
        {"only object elements of units count", R"({"units":[{},{"a":1},3,null,[],"{}"]})",
         [](UserData& d) { d.units.resize(2); }},
        {"null units", R"({"units":null})", defaults},
        {"a key twice takes the last", R"({"tutorial":{"flag":2,"flag":3}})",
         [](UserData& d) { d.tutorial.flag = 3; }},
        {"escapes", R"({"setting":{"current_bgm_name":"\u6d77\"\\\/\n\u0001\ud83c\udf0a"}})",
         [](UserData& d) { d.setting.current_bgm_name = "\xE6\xB5\xB7\"\\/\n\x01\xF0\x9F\x8C\x8A"; }},
        {"array", "[]", nullptr},
        {"string", R"("text")", nullptr},
        {"number", "1", nullptr},
        {"null", "null", nullptr},
        {"truncated", R"({"setting":{"enable_bgm":tr)", nullptr},
        {"empty", "", nullptr},
        {"trailing text", "{} {}", nullptr},
        {"raw invalid UTF-8 in a string", "{\"language\":{\"language\":\"j\xFF\"}}", nullptr},
        {"a lone surrogate escape", R"({"language":{"language":"\ud800"}})", nullptr},
    };
    for (const auto& c : cases) {
        auto got = UserData::FromJson(c.json);
        // An empty function marks text that must give no record. The continue keeps such a row
        // from reaching the dereference and the call below.
        if (!c.expect) {
            EXPECT_EQ(got, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(got, nullptr) << c.name;
        // Built anew for each row, so nothing an earlier row set can leak into this one.
        UserData want;
        c.expect(want);
        ExpectSameFields(*got, want, c.name);
    }
}

// FromJson refuses raw invalid bytes, as the table above shows, but a save file holding them still
// loads: the repair happens between decoding and parsing, and costs the bad bytes rather than the
// player's progress.
TEST_F(UserDataFieldsTest, InvalidUtf8InASaveFileIsReplaced) {
    // The decrypted text is made valid before it is read: each bad byte becomes U+FFFD.
    WriteFile(SavePath(), Mivaro::MasterDataLoader::Encode(
                              "{\"setting\":{\"current_bgm_name\":\"B\xC3\x28\"},\"language\":{\"language\":\"\xFF"
                              "ja\"},\"currency\":{\"virtual_currency\":12}}"));
    auto r = UserData::ReadSaveFile(SavePath());
    ASSERT_EQ(r.status, UserData::ReadResult::Status::Ok) << r.error;
    UserData want;
    // C3 opens a two-byte sequence that 28 cannot continue. C3 alone is replaced, and 28 stays as
    // the "(" it is.
    want.setting.current_bgm_name = "B\xEF\xBF\xBD(";
    want.language.language = "\xEF\xBF\xBDja";
    want.currency.virtual_currency = 12;
    ExpectSameFields(*r.record, want, "save file");
    // The game's load gives the two sub-records the document lacks a fresh player's values.
    want.time.game_start_time = kFixedNow;
    // The document has setting, language and currency, so time and stage are the two filled in.
    // The language record is present and therefore keeps its repaired text.
    want.stage.current_area_id = 1;
    ExpectSameFields(*UserData::Load(), want, "Load");
}
