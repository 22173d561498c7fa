#include <gtest/gtest.h>

#include <string>

#include "engine/backend/X11Title.h"

namespace {

TEST(X11Title, TheLatinPartIsWhatLegacyTitleReadersGet) {
    struct Case {
        const char* title;
        const char* latin;
    };
    const Case cases[] = {
        {"\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89\xE3\x82\xA2\xE3\x82\xA4\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x89 \xE2\x80\x94 Word Island",
         "Word Island"},
        {"Word Island", "Word Island"},
        {"", ""},
        // No Latin name after the own one: nothing rather than mojibake.
        {"\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89", ""},
        {"\xE3\x83\xAF \xE2\x80\x94 \xE3\x83\xAF", ""},
        // The last dash separates the Latin name.
        {"A \xE2\x80\x94 \xE3\x83\xAF \xE2\x80\x94 Word Island", "Word Island"},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::LatinTitle(c.title), c.latin) << c.title;
}

}  // namespace
