#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "core/Constants.h"
#include "core/ResourcePath.h"
#include "audio/MivaroSoundManager.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/backend/SdlAudioDevice.h"
#include "support/ShippedAudio.h"
#include "support/TempDir.h"

// The music and effects as they ship (musicgen and scripts/render-music made them): their
// format, their loop seams, their loudness and their size. No synthesiser or encoder is needed:
// the files are read back with libvorbisfile.
namespace {

namespace fs = std::filesystem;

// The largest step between neighbouring samples of channel `c` in frames [from, to).
double MaxStep(const Loudness::Signal& s, int c, size_t from, size_t to) {
    double m = 0;
    const size_t ch = size_t(s.channels);
    for (size_t i = from + 1; i < to; ++i)
        m = std::max(m, double(std::fabs(s.samples[i * ch + size_t(c)] - s.samples[(i - 1) * ch + size_t(c)])));
    return m;
}

double Rms(const Loudness::Signal& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from * size_t(s.channels); i < to * size_t(s.channels); ++i) sum += double(s.samples[i]) * s.samples[i];
    return std::sqrt(sum / double((to - from) * size_t(s.channels)));
}

class ShippedPieceTest : public ::testing::TestWithParam<std::string> {
protected:
    Support::ScopedAssetRoot assets{ShippedAudio::Assets()};
};

}  // namespace

TEST_P(ShippedPieceTest, IsAStereoOggAt44100OfTwoToThreeMinutesThatLoopsSeamlesslyAtMinus18Lufs) {
    const std::string resource = Mivaro::ResourcePath::BgmPath(GetParam());
    auto clip = Engine::AudioClip::Load(resource);
    ASSERT_TRUE(clip) << resource;
    EXPECT_EQ(clip->format(), Engine::AudioClip::Format::OggVorbis);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_GE(clip->length(), 120.0f);
    EXPECT_LE(clip->length(), 180.0f);
    EXPECT_TRUE(Engine::SdlAudioDevice::Streams(*clip)) << "music streams from its file";

    auto path = Engine::Resources::Resolve(resource);
    ASSERT_TRUE(path);
    Loudness::Signal s = ShippedAudio::DecodeOgg(*path);
    ASSERT_EQ(s.channels, 2);
    ASSERT_EQ(s.rate, 44100);
    ASSERT_EQ(s.frames(), clip->samples()) << "the header's length is what decodes";

    // The seam: from the last sample into the first the wave moves no more than it does around
    // them (a click is a step far bigger than its neighbours).
    const size_t n = s.frames(), near = 2048;
    for (int c = 0; c < 2; ++c) {
        double seam = std::fabs(s.samples[size_t(c)] - s.samples[(n - 1) * 2 + size_t(c)]);
        double around = std::max(MaxStep(s, c, n - near, n), MaxStep(s, c, 0, near));
        EXPECT_LE(seam, 1.5 * around) << "channel " << c;
    }
    // Nor does the level jump: the last half second and the first are alike.
    const size_t half = size_t(s.rate / 2);
    double tail = Rms(s, n - half, n), head = Rms(s, 0, half);
    EXPECT_LT(std::fabs(Loudness::Decibels(tail) - Loudness::Decibels(head)), 6.0)
        << "tail " << Loudness::Decibels(tail) << " dB, head " << Loudness::Decibels(head) << " dB";
    EXPECT_GT(Loudness::Decibels(head), -40.0) << "music from the first moment, not silence";

    double lufs = Loudness::Integrated(s);
    EXPECT_NEAR(lufs, -18.0, 1.0);
    EXPECT_LT(Loudness::Decibels(Loudness::SamplePeak(s)), -1.0);
    ::testing::Test::RecordProperty("lufs", std::to_string(lufs));
}

INSTANTIATE_TEST_SUITE_P(EveryPiece, ShippedPieceTest,
                         ::testing::Values(std::string(Mivaro::Constants::BGM_NAMES[0]), std::string(Mivaro::Constants::BGM_NAMES[1]),
                                           std::string(Mivaro::Constants::BGM_NAMES[2]), std::string(Mivaro::Constants::BGM_NAMES[3]),
                                           std::string(Mivaro::SoundManager::DEFAULT_BGM_NAME)),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '/', '_');
                             return n;
                         });

TEST(ShippedMusic, TheDefaultPieceIsTheFirstAndNothingElseShips) {
    Support::ScopedAssetRoot assets{ShippedAudio::Assets()};
    auto first = Engine::Resources::LoadBytes(Mivaro::ResourcePath::BgmPath(Mivaro::Constants::BGM_NAMES[0]));
    auto main = Engine::Resources::LoadBytes(Mivaro::ResourcePath::BgmPath(Mivaro::SoundManager::DEFAULT_BGM_NAME));
    ASSERT_TRUE(first && main);
    EXPECT_TRUE(*first == *main);

    std::set<std::string> expected;
    for (const char* name : Mivaro::Constants::BGM_NAMES) expected.insert(std::string(name) + ".ogg");
    expected.insert(std::string(Mivaro::SoundManager::DEFAULT_BGM_NAME) + ".ogg");
    expected.insert("SOUNDFONT_LICENSE.txt");  // the notice of the soundfont they were rendered with
    const fs::path dir = ShippedAudio::Assets() / "BGM";
    uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_directory()) continue;
        std::string rel = fs::relative(e.path(), dir).generic_string();
        EXPECT_TRUE(expected.count(rel)) << "not a piece the game plays: " << rel;
        if (!e.is_symlink()) bytes += e.file_size();  // the default piece is a link to the first
    }
    EXPECT_LT(bytes, 12u * 1024 * 1024) << "the music's total size";
}

TEST(ShippedEffects, EveryEffectPeaksUnderMinusOneDecibelTruePeak) {
    int checked = 0;
    for (const auto& e : fs::directory_iterator(ShippedAudio::Assets() / "Sound")) {
        if (e.path().extension() != ".wav") continue;
        Loudness::Signal s = ShippedAudio::ReadWav16(e.path());
        ASSERT_GT(s.channels, 0) << e.path();
        EXPECT_LT(Loudness::Decibels(Loudness::TruePeak(s)), -1.0) << e.path().filename();
        ++checked;
    }
    EXPECT_GE(checked, 8);  // the game's sounds are there to check
}
