/*
 * Writes master data documents in their encrypted form and reads them back, as named resources or
 * as plain bytes. Save goes through a ".tmp" file beside the target, so a failure leaves the old
 * document whole, and Load answers damaged input with no text instead of an exception.
 */
#include "CoreTestEnv.h"
#include "core/MasterDataLoader.h"

using Mivaro::MasterDataLoader;

using MasterDataTest = CoreTest;

TEST_F(MasterDataTest, SaveThenLoadThroughAResource) {
    fs::path root = dir / "assets";
    fs::create_directories(root / "Master");
    const std::string doc = R"({"ui_next":"つぎへ","area_name_1":"はじまりの浜辺"})";
    // Save takes a full file path, while Load takes a name relative to the asset root without
    // ".bytes".
    ASSERT_TRUE(MasterDataLoader::Save(doc, (root / "Master/sample.bytes").string()));
    EXPECT_FALSE(fs::exists(root / "Master/sample.bytes.tmp"));
    Engine::Resources::SetRoot(root);
    EXPECT_EQ(MasterDataLoader::Load(std::string("Master/sample")), doc);
    EXPECT_EQ(MasterDataLoader::Load(std::string("Master/missing")), std::nullopt);
    // A name that leads out of the asset root gives nothing, just like a missing one.
    EXPECT_EQ(MasterDataLoader::Load(std::string("../outside")), std::nullopt);

    // Saving again replaces the file, keeps no backup.
    ASSERT_TRUE(MasterDataLoader::Save("{}", (root / "Master/sample.bytes").string()));
    EXPECT_EQ(MasterDataLoader::Load(std::string("Master/sample")), "{}");
    EXPECT_FALSE(fs::exists(root / "Master/sample.bytes.bac"));
}

TEST_F(MasterDataTest, ShortOrDamagedBytesGiveNothing) {
    auto good = MasterDataLoader::Encode("灯台の明かり");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // A 32-byte header comes before the cipher text, so this input has a complete header and
    // nothing to decrypt.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 32);
    std::vector<uint8_t> oddLength(good.begin(), good.end() - 3);
    std::vector<uint8_t> flipped = good;
    // Byte 40 lies behind the header, 8 bytes into the first cipher block (bytes 32 to 47).
    flipped[40] ^= 0x10;
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"exactly 32 bytes", headerOnly},
        {"cut inside a block", oddLength},
        {"a flipped bit", flipped},
        {"noise", std::vector<uint8_t>(96, 0xA5)},
    };
    for (const auto& c : cases) {
        auto text = MasterDataLoader::Load(std::span<const uint8_t>(c.bytes));
        // Either no value or an empty text is accepted; what must not come back is a part of the
        // document.
        EXPECT_TRUE(!text.has_value() || text->empty()) << c.name << ": never a partial document";
    }
    EXPECT_EQ(MasterDataLoader::Load(std::span<const uint8_t>(good)), "灯台の明かり");
}

TEST_F(MasterDataTest, FailedSaveKeepsTheTarget) {
    fs::path target = dir / "master.bytes";
    ASSERT_TRUE(MasterDataLoader::Save("first", target.string()));
    auto before = ReadFile(target);
    // A directory under the temporary name blocks the file of that name, so Save fails before it
    // reaches the target.
    fs::create_directory(target.string() + ".tmp");  // the temporary file cannot be made
    EXPECT_FALSE(MasterDataLoader::Save("second", target.string()));
    EXPECT_EQ(ReadFile(target), before);
    // Save does not create missing parent directories.
    EXPECT_FALSE(MasterDataLoader::Save("x", (dir / "no/such/dir/file").string()));
}
