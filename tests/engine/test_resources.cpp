/*
 * Tests of loading assets by path, of prefab templates and of UI rectangle layout. The fixture
 * builds a temporary tree with an assets folder and a secret file beside it, then points the asset
 * root at that folder, so a path that climbs out would meet a real file. Tests that care about
 * logging install a sink first and count the error lines. One test needs no fixture and walks the
 * shipped assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "support/HeadlessApp.h"
#include "support/TempDir.h"

using namespace Engine;
namespace fs = std::filesystem;

class ResourcesTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        dir = std::make_unique<Support::TempDir>("wi_res");
        root = dir->path();
        dir->Write("assets/Stage/area_1/task_0.json", "{\"x\":1}");
        dir->Write("secret.txt", "outside");
        // The link lies inside the asset root but its target does not, so the text of the path
        // alone cannot tell that it leads out.
        fs::create_symlink(root / "secret.txt", root / "assets/link.txt");
        assetRoot = std::make_unique<Support::ScopedAssetRoot>(root / "assets");
    }
    // The scoped root goes before the directory it points into. Prefabs are registered through
    // static calls, and their builders may hold references to a test's locals, so they are cleared
    // here.
    void TearDown() override {
        assetRoot.reset();
        Resources::ClearPrefabs();
        dir.reset();
        HeadlessAppTest::TearDown();
    }
    std::unique_ptr<Support::TempDir> dir;
    std::unique_ptr<Support::ScopedAssetRoot> assetRoot;
    fs::path root;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
    auto text = Resources::LoadText("Stage/area_1/task_0");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\"x\":1}");
    EXPECT_FALSE(Resources::LoadText("Stage/area_1/task_9"));
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
    Log::SetSink([](LogLevel, const std::string&) {});
    // The first two names both lead to the secret.txt beside the asset root: Stage/../../secret
    // goes down one step and up two. The last goes through the link made in SetUp.
    for (const char* bad : {"../secret", "Stage/../../secret", "/etc/passwd", "", "link"}) {
        EXPECT_FALSE(Resources::LoadText(bad)) << bad;
    }
    EXPECT_FALSE(Resources::IsSafePath("a/../../b"));
    EXPECT_TRUE(Resources::IsSafePath("Prefab/Area/area_2"));
}

TEST_F(ResourcesTest, TemplatesBuildFreshCopies) {
    int builds = 0;
    Resources::RegisterPrefab("Prefab/Thing", [&](Transform* parent) {
        ++builds;
        return GameObject::Create("Thing", parent);
    });
    const Prefab* p = Resources::LoadPrefab("Prefab/Thing");
    ASSERT_NE(p, nullptr);
    auto* parent = GameObject::Create("parent");
    GameObject* a = Instantiate(p, parent->transform());
    GameObject* b = Instantiate(p, parent->transform());
    EXPECT_NE(a, b);
    // Loading the prefab runs no builder; the count is 2 because each Instantiate runs it once.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(parent->transform()->childCount(), 2u);
    EXPECT_EQ(Resources::LoadPrefab("Prefab/Missing"), nullptr);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
}

TEST_F(ResourcesTest, RectTransformLaysOutInParent) {
    auto* canvas = GameObject::CreateUI("canvas");
    auto* crt = canvas->rectTransform();
    crt->sizeDelta = {1080, 1920};
    crt->pivot = {0, 0};
    auto* child = GameObject::CreateUI("child", crt);
    auto* rt = child->rectTransform();
    // The anchors span the parent's top edge, so sizeDelta is added to 1080 × 0: 1080 - 80 = 1000
    // wide, 140 high. The pivot, at the middle of the child's top, lands at (540, 1920 - 20 =
    // 1900), which puts the left edge at 540 - 500 = 40.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-80, 140};
    rt->anchoredPosition = {0, -20};
    Rect r = rt->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 40);
    EXPECT_FLOAT_EQ(r.width, 1000);
    EXPECT_FLOAT_EQ(r.yMax(), 1900);
    EXPECT_FLOAT_EQ(r.height, 140);
    // Scale grows the rectangle about its pivot: 2000 wide and 280 high, from y 1620 to 1900.
    rt->SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(rt->WorldRect().width, 2000);
    EXPECT_TRUE(rt->ContainsWorldPoint({540, 1850}));
}

TEST_F(ResourcesTest, FilesOverTheLimitOfTheirKindAreRefused) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Error) errors.push_back(m);
    });
    struct Case {
        const char* file;
        const char* resource;
        uintmax_t size;
        bool loads;
    };
    // The limit is inclusive and goes by the kind of file: one byte over the data limit refuses a
    // .txt and still loads a .wav.
    const Case cases[] = {
        {"Words/big.txt", "Words/big", Resources::MAX_DATA_BYTES + 1, false},
        {"Words/limit.txt", "Words/limit", Resources::MAX_DATA_BYTES, true},
        {"Sound/long.wav", "Sound/long", Resources::MAX_DATA_BYTES + 1, true},
        {"Sound/huge.wav", "Sound/huge", Resources::MAX_SOUND_BYTES + 1, false},
        {"Art/huge.png", "Art/huge", Resources::MAX_ART_BYTES + 1, false},
        {"Art/huge2.svg", "Art/huge2", Resources::MAX_ART_BYTES + 1, false},
    };
    for (const Case& c : cases) {
        fs::path file = dir->Write(fs::path("assets") / c.file, "");
        fs::resize_file(file, c.size);  // sparse: nothing is written
        errors.clear();
        auto bytes = Resources::LoadBytes(c.resource);
        EXPECT_EQ(bytes.has_value(), c.loads) << c.file;
        if (bytes) {
            EXPECT_EQ(bytes->size(), c.size) << c.file;
        }
        // A refusal logs exactly one error and a load none. The assertion stops the test here,
        // since errors[0] is read next.
        ASSERT_EQ(errors.size(), c.loads ? 0u : 1u) << c.file;
        if (!c.loads) {
            EXPECT_NE(errors[0].find(c.resource), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        }
        fs::remove(file);
    }
}

// A FIFO where an asset should be is never opened (it would wait for a writer for ever): the
// asset is missing, as a missing one is, with a line saying why. A link to an asset inside the
// root still loads.
TEST_F(ResourcesTest, AFifoInPlaceOfAnAssetIsRefusedWithALogLine) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Error) errors.push_back(m);
    });
    fs::create_directories(root / "assets/Levels");
    ASSERT_EQ(::mkfifo((root / "assets/Levels/level_1.json").c_str(), 0600), 0);
    EXPECT_FALSE(Resources::Resolve("Levels/level_1"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Levels/level_1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
    errors.clear();
    EXPECT_FALSE(Resources::LoadBytes("Levels/level_1"));
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
    // A missing asset says nothing here: its loader tells what is missing, as before.
    EXPECT_FALSE(Resources::LoadBytes("Levels/level_2"));
    EXPECT_TRUE(errors.empty());
    // A relative link target is read from the link's own folder, here assets/Stage.
    fs::create_symlink("area_1/task_0.json", root / "assets/Stage/first.json");
    auto linked = Resources::LoadText("Stage/first");
    ASSERT_TRUE(linked);
    EXPECT_EQ(*linked, "{\"x\":1}");
}

TEST(ShippedAssets, EveryFileIsWithinTheLimitOfItsKind) {
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Support::ShippedAssets())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_LE(entry.file_size(), Resources::MaxFileSize(entry.path())) << entry.path();
    }
    // Keeps the test from passing on an empty folder, where the loop would check nothing.
    EXPECT_GT(files, 100u);
}
