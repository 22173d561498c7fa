// The house ads' creatives file: the shipped one reads, and a bad one is refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/HouseAdFile.h"
#include "support/TempDir.h"

using Platform::HouseAd;
using Platform::HouseAdFile;

namespace {

// The fields are spliced in after clipWord and before the closing brackets, so a non-empty
// argument must begin with a comma; an empty one gives a complete file with one valid ad.
std::string Ad(const std::string& fields) {
    return R"({"ads":[{"id":"tip_a","title":"T","body":"B","accent":"#2980B9","symbol":"A","clipWord":"W")" +
           fields + "}]}";
}

}  // namespace

TEST(HouseAdFile, TheShippedFileHoldsTheTipsInOrderWithTheirColours) {
    Support::ScopedAssetRoot root(std::filesystem::path(WI_SOURCE_DIR) / "assets");
    std::vector<std::string> errors;
    // The sink writes into a local vector by reference, so it has to be taken out again before
    // that vector dies. It goes right after the load, ahead of the ASSERT below that can leave the
    // test early.
    Engine::Log::SetSink([&](Engine::LogLevel, const std::string& m) { errors.push_back(m); });
    const std::vector<HouseAd> ads = HouseAdFile::Load();
    Engine::Log::SetSink(nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(ads.size(), 4u);
    EXPECT_EQ(ads[0].id, "tip_keyboard");
    EXPECT_EQ(ads[1].id, "tip_island");
    EXPECT_EQ(ads[1].symbol, "島");
    EXPECT_EQ(ads[3].clipWord, "WORDS");
    // Each pair of hex digits becomes a fraction of 255: in #2980B9 red is 0x29 = 41, about 0.161,
    // and blue is 0xB9 = 185, about 0.725.
    EXPECT_FLOAT_EQ(ads[0].accent.r, float(0x29) / 255.0f);
    EXPECT_FLOAT_EQ(ads[0].accent.b, float(0xB9) / 255.0f);
    for (const HouseAd& ad : ads) {
        EXPECT_FALSE(ad.title.empty()) << ad.id;
        EXPECT_FALSE(ad.body.empty()) << ad.id;
    }
}

TEST(HouseAdFile, ABadFileIsRefusedWithItsReason) {
    struct Case {
        std::string text;
        const char* reason;  // a part of the error
    };
    // The reasons are matched as parts of the message, so the wording around them may change. A
    // list entry that is no object is reported through its first field, "id". The last text is
    // only spaces, which is no JSON either; expecting "large" fixes that the size is judged before
    // the parsing.
    const Case cases[] = {
        {"", "JSON"},
        {"[1,2]", "no \"ads\" list"},
        {R"({"ads":{}})", "no \"ads\" list"},
        {R"({"ads":[1]})", "\"id\" is not text"},
        {R"({"ads":[{"id":"tip_a","title":"T","body":"B","accent":"#2980B9","symbol":"A"}]})", "\"clipWord\" is not text"},
        {R"({"ads":[{"id":"Tip A","title":"T","body":"B","accent":"#2980B9","symbol":"A","clipWord":"W"}]})", "is not lower-case"},
        {R"({"ads":[{"id":"tip_a","title":"","body":"B","accent":"#2980B9","symbol":"A","clipWord":"W"}]})", "empty title"},
        {R"({"ads":[{"id":"tip_a","title":"T","body":"B","accent":"blue","symbol":"A","clipWord":"W"}]})", "is not #RRGGBB"},
        {R"({"ads":[{"id":"tip_a","title":"T","body":"B","accent":"#2980BZ","symbol":"A","clipWord":"W"}]})", "is not #RRGGBB"},
        {R"({"ads":[{"id":"tip_a","title":"T","body":"B","accent":"#2980B9","symbol":"A","clipWord":"W"},
                    {"id":"tip_a","title":"T","body":"B","accent":"#2980B9","symbol":"A","clipWord":"W"}]})", "comes twice"},
        {R"({"ads":[[[[[[1]]]]]]})", "deep"},
        {std::string(HouseAdFile::MAX_BYTES + 1, ' '), "large"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto ads = HouseAdFile::Parse(c.text, error);
        EXPECT_FALSE(ads) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 80) << " gave: " << error;
    }
    std::string error;
    const auto ok = HouseAdFile::Parse(Ad(""), error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->size(), 1u);
    // An empty list is a valid file: the result is present but holds no ads, unlike a refusal,
    // where there is no result at all.
    const auto none = HouseAdFile::Parse(R"({"ads":[]})", error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(HouseAdFile, AMissingOrBadFileGivesOneLogLineAndNoAds) {
    Support::TempDir dir("wi-house-ads");
    Support::ScopedAssetRoot root(dir.path());
    std::vector<std::string> logs;
    Engine::Log::SetSink([&](Engine::LogLevel, const std::string& m) { logs.push_back(m); });
    EXPECT_TRUE(HouseAdFile::Load().empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("missing"), std::string::npos) << logs[0];
    // The same path now exists but its ad has only an id, so the one log line must name title, the
    // next field that is looked for.
    dir.Write("Ads/house_ads.json", R"({"ads":[{"id":"tip_a"}]})");
    logs.clear();
    EXPECT_TRUE(HouseAdFile::Load().empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("\"title\" is not text"), std::string::npos) << logs[0];
    Engine::Log::SetSink(nullptr);
}
