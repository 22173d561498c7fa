/*
 * Runs the two localizing components on real game objects in a headless application. Text and font
 * are exchanged at different moments of a component's life, so the tests depend on when a
 * component is added, when its object becomes active and when a frame runs. A component without a
 * text beside it must stay harmless.
 */
#include "CoreTestEnv.h"
#include "core/Constants.h"
#include "core/LocalizedFont.h"
#include "core/LocalizedText.h"
#include "core/UserData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Text.h"
#include "support/HeadlessApp.h"

using Mivaro::LocalizedText;
using Mivaro::StringManager;

// A headless application on a virtual clock, for components.
class LocalizedTextTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        app = Support::StartHeadless(backend);
    }
    // Takes things down in the reverse order of SetUp: the application stops while settings and
    // string table are still in place.
    void TearDown() override {
        Support::StopHeadless(app);
        CoreTest::TearDown();
    }
    Engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine::Application> app;
};

TEST_F(LocalizedTextTest, ShowsTheTextOfItsKeyFromTheFirstFrame) {
    ASSERT_TRUE(StringManager::LoadFromText(R"({"ui_play":"プレイ"})"));
    struct Case {
        const char* key;
        const char* authored;
        const char* afterAwake;
        const char* afterStart;
    };
    // A known key blanks the authored text at once and shows the translation after one frame. An
    // unknown key shows itself, which makes a missing entry visible on screen. An empty key leaves
    // the authored text alone.
    const Case cases[] = {
        {"ui_play", "Play", "", "プレイ"},
        {"ui_missing", "Placeholder", "", "ui_missing"},
        {"", "Left alone", "Left alone", "Left alone"},
    };
    for (const auto& c : cases) {
        auto* g = Engine::GameObject::Create(std::string("label ") + c.key);
        auto* text = g->AddComponent<Engine::Text>();
        // Has to be set before LocalizedText is added, because adding it to an active object
        // blanks the text immediately.
        text->text = c.authored;
        g->AddComponent<LocalizedText>(c.key);
        EXPECT_EQ(text->text, c.afterAwake) << c.key;
        app->Frame();
        EXPECT_EQ(text->text, c.afterStart) << c.key;
    }
}

TEST_F(LocalizedTextTest, WithoutATextComponentNothingHappens) {
    auto* g = Engine::GameObject::Create("bare");
    auto* localized = g->AddComponent<LocalizedText>("ui_play");
    app->Frame();
    localized->UpdateText("x");  // no text component: no effect, no crash
    EXPECT_EQ(g->GetComponent<Engine::Text>(), nullptr);
}

TEST_F(LocalizedTextTest, SharedEngineKeys) {
    // The constants must equal what the engine computes from the names, or an animation trigger or
    // a sorting layer would silently miss its target.
    EXPECT_EQ(Mivaro::Constants::AnimationKey::Open, Engine::Animator::StringToHash("Open"));
    EXPECT_EQ(Mivaro::Constants::AnimationKey::Close, Engine::Animator::StringToHash("Close"));
    EXPECT_NE(Mivaro::Constants::AnimationKey::Open, Mivaro::Constants::AnimationKey::Close);
    EXPECT_EQ(Mivaro::Constants::SortingLayer::UI, Engine::Canvas::SortingLayerIndex("UI"));
    EXPECT_NE(Mivaro::Constants::SortingLayer::UI, Mivaro::Constants::SortingLayer::Default);
}

TEST_F(LocalizedTextTest, FontOfTheLanguageGoesIntoTheText) {
    auto setting = std::make_shared<Mivaro::LocalizedFontSetting>();
    setting->_fontJa = "IPAGothic";
    // A font name that would show up in the results if the language "en" below picked the English
    // entry.
    setting->_fontEn = "Nothing";
    Mivaro::UserData::Instance().language.language = "en";  // every prefix resolves to Japanese
    struct Case {
        bool withSetting;
        const char* authored;
        const char* after;
    };
    // The setting's font fills an empty name and leaves an equal one as it is; without a setting
    // the authored font "Other" stays.
    const Case cases[] = {{true, "", "IPAGothic"}, {true, "IPAGothic", "IPAGothic"}, {false, "Other", "Other"}};
    for (const auto& c : cases) {
        // Created inactive, so the setting can be assigned before the component wakes.
        // SetActive(true) then runs the font change at once, without a frame.
        auto* g = Engine::GameObject::Create("label", nullptr, false);
        auto* text = g->AddComponent<Engine::Text>();
        text->font = c.authored;
        auto* localized = g->AddComponent<Mivaro::LocalizedFont>();
        if (c.withSetting) localized->_fontSetting = setting;
        g->SetActive(true);
        EXPECT_EQ(text->font, c.after) << c.authored;
    }
    auto* bare = Engine::GameObject::Create("bare", nullptr, false);
    bare->AddComponent<Mivaro::LocalizedFont>()->_fontSetting = setting;
    bare->SetActive(true);  // no text component: nothing to do, nothing breaks
    EXPECT_EQ(setting->FindTextProFontAsset("ko"), setting->_fontProJa);
}
