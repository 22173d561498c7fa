/*
 * Reads each shipped effect twice, through AudioClip for its channel count and length and as raw
 * WAV bytes for its samples, then checks that it is short, begins and ends near zero and peaks
 * within fixed bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// The shipped sound files, as sfxgen wrote them: 16-bit mono PCM.
namespace {

const fs::path kAssets = fs::path(WI_SOURCE_DIR) / "assets";

// Walks the RIFF chunks from byte 12, just past the RIFF/WAVE header, and copies out the first
// "data" chunk. A missing resource fails the test and yields an empty vector.
std::vector<int16_t> Samples(const std::string& resource) {
    auto bytes = Engine::Resources::LoadBytes(resource);
    EXPECT_TRUE(bytes) << resource;
    std::vector<int16_t> out;
    if (!bytes) return out;
    const auto& b = *bytes;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = uint32_t(b[pos + 4] | b[pos + 5] << 8 | b[pos + 6] << 16 | uint32_t(b[pos + 7]) << 24);
        if (std::memcmp(&b[pos], "data", 4) == 0) {
            // A declared size beyond the end of the file is cut to the bytes that remain, and the
            // division drops an odd last byte.
            out.resize(std::min<size_t>(size, b.size() - pos - 8) / 2);
            std::memcpy(out.data(), &b[pos + 8], out.size() * 2);
            break;
        }
        // RIFF pads odd chunks to an even length, so a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    return out;
}

class SoundAssetsTest : public ::testing::Test {
protected:
    Support::ScopedAssetRoot assets{kAssets};
};

}  // namespace

TEST_F(SoundAssetsTest, EveryEffectIsShortSoftAndStartsAndEndsInSilence) {
    std::vector<std::string> ids = {"letter-selected", "word-correct", "word-extra", "word-already-found",
                                    "word-invalid",    "hint-used",    "clear",      "button-click"};
    for (int i = 1; i <= 7; ++i) ids.push_back("letter-selected-" + std::to_string(i));
    for (const auto& id : ids) {
        std::string path = "Sound/" + id;
        auto clip = Engine::AudioClip::Load(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_EQ(clip->channels(), 1) << path;
        EXPECT_GT(clip->length(), 0.05f) << path;
        EXPECT_LT(clip->length(), 2.0f) << path;
        auto s = Samples(path);
        ASSERT_GT(s.size(), 100u) << path;
        EXPECT_LE(std::abs(s.front()), 200) << path;  // no click at the start
        EXPECT_LE(std::abs(s.back()), 200) << path;   // nor at the end
        // An int holds the magnitude of -32768, which int16_t cannot. The bounds below accept
        // peaks from 3277 to 29489.
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(peak, 32767 * 9 / 10) << path;  // headroom, never clipped
        EXPECT_GT(peak, 32767 / 10) << path;      // but audible
    }
}
