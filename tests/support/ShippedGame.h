#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>

#include "app/StateReport.h"
#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "core/StringManager.h"
#include "dialogs/SafeButton.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"
#include "puzzle/StageCache.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"

// The game's own content on the shipped assets, in a fresh save directory, played with taps and
// keys and seen through the state report (so for the tests of src/app). SetUp makes the
// directories; each fixture starts the game as its tests need (LoadHome, or its own start-up),
// and TearDown takes everything down again.
class ShippedGameTest : public HeadlessAppTest {
protected:
    // How a tap reaches the game: press and release in one frame, or a frame after each.
    enum class Taps { OneFrame, FrameEach };

    explicit ShippedGameTest(std::string dirPrefix, Taps taps = Taps::OneFrame)
        : _dirPrefix(std::move(dirPrefix)), _taps(taps) {}

    void SetUp() override {
        HeadlessAppTest::SetUp();
        dirs = std::make_unique<Support::GameDirs>(_dirPrefix, Support::GameDirs::Assets::Shipped);
        Pelloran::StageCache::Clear();
    }
    void TearDown() override {
        // The ad network's thread stops before the objects its events are posted for.
        Platform::AdNetwork::Reset();
        Engine::World::Get().Reset();
        Engine::Audio::Close();
        Engine::UISystem::Uninstall();
        Engine::Resources::ClearPrefabs();
        Pelloran::StageCache::Clear();
        dirs.reset();
        HeadlessAppTest::TearDown();
    }

    // The "Home" scene from the game's content with the string table loaded; with the dialog host
    // (and a quiet ad network) when `dialogHost`. Five frames are run.
    void LoadHome(bool dialogHost) {
        Content::RegisterAll(*app);
        Mivaro::StringManager::LoadFromResource();
        if (dialogHost) {
            ASSERT_NE(Content::CreateRootCanvas(), nullptr);
            Platform::AdNetwork::Reset();
        }
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(Content::StartScene()));
        Mivaro::SafeButton::ResetClickThrottle();
        Step(5);
    }

    static nlohmann::json State() { return nlohmann::json::parse(App::DescribeState()); }

    // A tap at a point of the canvas (canvas units, y up).
    void TapCanvas(Engine::Vector2 canvas) {
        Engine::InputEvent e;
        e.position = Engine::UISystem::CanvasToWindow(canvas);
        e.type = Engine::InputEvent::Type::PointerDown;
        backend->Push(e);
        if (_taps == Taps::FrameEach) Step();
        e.type = Engine::InputEvent::Type::PointerUp;
        backend->Push(e);
        Step();
    }
    // A tap at a point of the reference canvas (y down, as the state report gives points).
    void Tap(Engine::Vector2 reference) {
        TapCanvas({reference.x, Engine::UISystem::CanvasSize().y - reference.y});
    }
    // A tap on the button of that name that a tap reaches; the test fails when none is shown.
    void Click(const std::string& name) {
        Engine::Vector2 reference;
        ASSERT_TRUE(App::FindButtonCentre(name, reference)) << name;
        Tap(reference);
    }

    std::unique_ptr<Support::GameDirs> dirs;

private:
    std::string _dirPrefix;
    Taps _taps;
};
