/*
 * Checks which links may leave the game, where its files go and how UTC times are written. The two
 * link filters are tried first on plain strings; the OsBridge tests then add the second condition,
 * that a link must also equal one given to SetLinks. Those tests read the fixture's fake system,
 * which lists what was opened, and its log, which gets one line for a refusal. The time cases need
 * no fixture.
 */
#include "platform/WallClock.h"
#include "support/PlatformTestEnv.h"

using Platform::OsBridge;

TEST(UrlFilter, OnlyHttpAndHttpsLinksWithAHost) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://wordisland.example.com/store", true},
        {"http://wordisland.example.com", true},
        {"https://example.com/a?b=1&c=%20d#top", true},
        {"https://[2001:db8::1]:8080/x", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.com", false},
        {"HTTPS://example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:support@example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\"x\"", false},
        {"https://example.com/`id`", false},
        {"https://example.com/<script>", false},
        {"https://exa\xc3\xa9mple.com", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(OsBridge::IsWebUrl(c.url), c.web) << c.url;
}

// What follows the colon must be a dotted id with no empty part: "com..example" and a dot at
// either end are refused. Slashes are not part of an id, so the form with "//" fails too, and the
// scheme is matched in lower case from the first character.
TEST(UrlFilter, AppStreamLinksNameAComponentId) {
    struct Case {
        const char* url;
        bool appstream;
    };
    const Case cases[] = {
        {"appstream:com.telquin.wordisland", true},
        {"appstream:org.example.Some_App-2", true},
        {"appstream:", false},
        {"appstream:wordisland", false},               // an id has a dot
        {"appstream:.com.example", false},
        {"appstream:com..example", false},
        {"appstream:com.example.", false},
        {"appstream:com.example/../x", false},
        {"appstream:com.example app", false},
        {"appstream:com.example;rm", false},
        {"appstream://com.example.app", false},
        {"APPSTREAM:com.example.app", false},
        {"xappstream:com.example.app", false},
        {"https://example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OsBridge::IsAppStreamUrl(c.url), c.appstream) << c.url;
        // A link is openable exactly when one of the two filters takes it, so a new kind of link
        // added to IsOpenableUrl alone would fail here.
        EXPECT_EQ(OsBridge::IsOpenableUrl(c.url), c.appstream || OsBridge::IsWebUrl(c.url)) << c.url;
    }
}

class OsBridgeTest : public PlatformTest {};

// Opening needs both conditions: the link has an allowed form and it equals a link of the
// settings. The file link meets only the second, the elsewhere link only the first, and both are
// refused.
TEST_F(OsBridgeTest, OpensOnlyWebLinksOfTheSettings) {
    OsBridge::SetLinks({{"url_store", "https://wordisland.example.com/store"},
                        {"url_support", "http://wordisland.example.com/help"},
                        {"url_license", "file:///etc/passwd"},
                        {"url_our_apps", "appstream:com.telquin.wordisland"}});
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://wordisland.example.com/store", true},
        {"http://wordisland.example.com/help", true},
        {"appstream:com.telquin.wordisland", true},       // the software centre's page
        {"appstream:com.telquin.other", false},           // an AppStream link, but not of the settings
        {"file:///etc/passwd", false},                        // in the settings, but not a web link
        {"https://elsewhere.example.com/", false},            // a web link, but not of the settings
        {"https://wordisland.example.com/store/", false},     // not exactly the settings' link
        {"", false},
    };
    for (const auto& c : cases) {
        // The fixture's lists live through the whole loop, so they are emptied for each case;
        // otherwise the counts below would add up over the cases.
        os->opened.clear();
        log.clear();
        EXPECT_EQ(OsBridge::OpenUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(os->opened.size(), c.opened ? 1u : 0u) << c.url;
        EXPECT_EQ(log.size(), c.opened ? 0u : 1u) << c.url;
    }
}

TEST_F(OsBridgeTest, StorePageIsTheStoreLinkOfTheSettings) {
    // No store link has been set yet, so there is nothing to open and the call reports failure.
    EXPECT_FALSE(OsBridge::OpenStorePage());
    EXPECT_TRUE(os->opened.empty());
    OsBridge::SetLinks({{"url_store", "https://wordisland.example.com/store"}});
    EXPECT_TRUE(OsBridge::OpenStorePage());
    EXPECT_EQ(os->opened, std::vector<std::string>{"https://wordisland.example.com/store"});
    // The link is still valid here; the false comes from the system failing to open it, which the
    // caller gets to see.
    os->openSucceeds = false;
    EXPECT_FALSE(OsBridge::OpenStorePage());
}

TEST_F(OsBridgeTest, WritablePathIsCreatedOwnerOnly) {
    OsBridge::SetWritablePath(dir / "fresh" / "nested");
    auto path = OsBridge::WritablePath();
    EXPECT_EQ(path, dir / "fresh" / "nested");
    ASSERT_TRUE(fs::is_directory(path));
    // The mask keeps the nine read, write and execute bits, so the directory must be exactly 0700,
    // with nothing for group or others.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(WallClock, UtcTimesFormatByHand) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // The cases sit on the edges of the calendar: 951782400 is 11016 whole days, which lands on 29
    // February as 2000 is a leap year, while 2100 is not one. For -1 the day must round down to 31
    // December 1969, where plain integer division would give day 0. The last value is the final
    // second with a four-digit year and does not fit in 32 bits.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {kStartTime, "2026-12-23T18:00:00Z"},
        {951782400, "2000-02-29T00:00:00Z"},
        {4107542399, "2100-02-28T23:59:59Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::WallClock::FormatUtc(c.seconds), c.text) << c.seconds;
}
