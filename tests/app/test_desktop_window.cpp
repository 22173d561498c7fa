// The window between runs and out of sight: its place comes back from the player's settings
// file, and the music holds while the window is minimised (unless the player keeps it playing).
#include <gtest/gtest.h>

#include <memory>

#include "app/DesktopWindow.h"
#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "core/GameSettings.h"
#include "core/SaveWriter.h"
#include "engine/Accessibility.h"
#include "engine/Application.h"
#include "engine/backend/SdlBackend.h"
#include "engine/ui/LargeTextPanel.h"
#include "engine/ui/Text.h"
#include "support/GameDirs.h"
#include "support/StartedGame.h"

using Mivaro::GameSettings;

namespace {

// The settings are shared by the whole process, so they are dropped before and after each test to
// keep one test's values out of the next. The directories are a member and therefore outlive
// TearDown.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override { GameSettings::Reset(); }
    void TearDown() override { GameSettings::Reset(); }
    Support::GameDirs dirs{"wi-window"};
};

TEST_F(DesktopWindowTest, TheFirstRunFitsTheDisplayAndTheNextComesBackAsLeft) {
    Engine::SdlOptions first;
    // Nothing has been saved yet, so there is no place to restore and the window is only fitted to
    // the display.
    App::DesktopWindow::PlaceFromSettings(first);
    EXPECT_TRUE(first.fitToDisplay);
    EXPECT_FALSE(first.restore.has_value());
    EXPECT_FALSE(first.fullscreen);

    {
        // A real window of the offscreen driver, resized by the player, then full screen.
        Engine::SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        o.width = 600;
        o.height = 1000;
        Engine::Application app(std::make_unique<Engine::SdlBackend>(o));
        auto& backend = static_cast<Engine::SdlBackend&>(app.backend());
        // The order matters: the window is resized while still a window, and a frame runs before
        // it goes full screen. Remember() is then called in full screen and has to store 700×1150,
        // not the size of the screen, together with the full-screen state.
        backend.SetWindowSize(700, 1150);
        app.Frame();
        app.ToggleFullscreen();
        app.Frame();
        App::DesktopWindow::Remember(backend);
    }
    // Flushing puts the pending settings on disk and the reset drops the copy in memory, so the
    // next read has to come from the file as in a new run. The other way round, the values could
    // be lost before they were written.
    Mivaro::SaveWriter::Flush();
    GameSettings::Reset();

    Engine::SdlOptions next;
    App::DesktopWindow::PlaceFromSettings(next);
    EXPECT_TRUE(next.fitToDisplay);
    ASSERT_TRUE(next.restore.has_value());
    EXPECT_EQ(next.restore->width, 700) << "the size out of full screen";
    EXPECT_EQ(next.restore->height, 1150);
    EXPECT_TRUE(next.fullscreen);
}

TEST_F(DesktopWindowTest, TheComfortsOfTheSettingsFileReachTheEngine) {
    // The two settings always get opposite values, so an implementation that mixed them up would
    // fail. Running both ways also shows that a comfort can be switched off again.
    for (bool on : {true, false}) {
        GameSettings::Get().SetBool(GameSettings::LARGE_TEXT, on);
        GameSettings::Get().SetBool(GameSettings::REDUCED_MOTION, !on);
        App::DesktopWindow::ApplyComforts();
        EXPECT_EQ(Engine::Accessibility::LargeText(), on);
        EXPECT_EQ(Engine::Accessibility::ReducedMotion(), !on);
        EXPECT_FLOAT_EQ(Engine::Accessibility::TextScale(), on ? Engine::Accessibility::LARGE_TEXT_SCALE : 1.0f);
    }
    // The last pass leaves large text off but reduced motion on, so only the latter has to be put
    // back for later tests.
    Engine::Accessibility::SetReducedMotion(false);
}

class HiddenWindowMusicTest : public StartedGameTest {
protected:
    HiddenWindowMusicTest() : StartedGameTest("wi-hidden-music") {}
    // A test that ends early may leave the window hidden and its music held. The hold and the
    // settings are cleared before the base class takes the game down.
    void TearDown() override {
        Engine::Audio::ReleaseHeld();
        GameSettings::Reset();
        StartedGameTest::TearDown();
    }
    // Queues the event and runs five frames, so the game has handled it before the caller looks at
    // the music.
    void Window(InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        backend->Push(e);
        Step(5);
    }
    // The scene's music: the music manager's piece.
    static Engine::AudioSource* Music() {
        // Gives null when the manager, its source or the clip is absent. Each test asserts on it
        // once before using the result.
        auto* m = Mivaro::SoundManager::Existing();
        return m && m->bgmSource() && m->bgmSource()->clip() ? m->bgmSource() : nullptr;
    }
};

TEST_F(HiddenWindowMusicTest, TheMusicHoldsWhileTheWindowIsMinimisedAndGoesOnWhenItComesBack) {
    ASSERT_NE(Music(), nullptr);
    ASSERT_TRUE(Music()->isPlaying()) << "the home screen's music plays";
    const float before = Music()->time();
    Window(InputEvent::Type::WindowHidden);
    EXPECT_FALSE(Music()->isPlaying());
    // These 120 frames are about two seconds of play. Music that ran on unheard would end up past
    // the one-second bound below, while the ten frames around the two events stay well inside it.
    Step(120);
    Window(InputEvent::Type::WindowShown);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_LT(Music()->time() - before, 1.0f) << "it goes on where it was, not two seconds on";
}

TEST_F(HiddenWindowMusicTest, ThePlayerMayKeepTheMusicPlaying) {
    GameSettings::Get().SetBool(GameSettings::MUSIC_WHEN_HIDDEN, true);
    ASSERT_NE(Music(), nullptr);
    Window(InputEvent::Type::WindowHidden);
    EXPECT_TRUE(Music()->isPlaying());
    Window(InputEvent::Type::WindowShown);
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(HiddenWindowMusicTest, MusicTheGameStoppedItselfStaysStopped) {
    ASSERT_NE(Music(), nullptr);
    Window(InputEvent::Type::WindowHidden);
    // The stop comes while the music is already held. Showing the window again must resume only
    // what the hold interrupted, so this later stop has to win.
    Music()->Stop();
    Window(InputEvent::Type::WindowShown);
    EXPECT_FALSE(Music()->isPlaying());
}

}  // namespace

namespace {

class AccessibilityPopupTest : public StartedGameTest {
protected:
    AccessibilityPopupTest() : StartedGameTest("wi-accessibility") {}
    void TearDown() override {
        // The comforts are engine-wide and outlast the game, so they are switched off here as well
        // as dropped from the settings.
        Engine::Accessibility::SetLargeText(false);
        Engine::Accessibility::SetReducedMotion(false);
        GameSettings::Reset();
        StartedGameTest::TearDown();
    }
    // Goes through the settings popup, as a player would, which leaves it open beneath this one.
    // The forty frames let the first popup come in before its button is clicked.
    void Open() {
        Click("SettingsButton");
        Step(40);
        Click("AccessibilityButton");
        Step(40);
    }
    // The home screen's title, as drawn.
    Engine::Text* Title() {
        // The cast holds because the search returns only Text components or null. A "Title" under
        // a LargeTextPanel is passed over, so the size compared later belongs to a text outside
        // such panels.
        return static_cast<Engine::Text*>(FindFirstComponent(
            [](Engine::GameObject* g) -> Engine::Component* {
                auto* t = g->GetComponent<Engine::Text>();
                return t && g->name == "Title" && !Engine::LargeTextPanel::Under(g) ? t : nullptr;
            },
            false));
    }
};

TEST_F(AccessibilityPopupTest, EachSwitchTakesEffectAtOnceAndIsKeptForTheNextRun) {
    Open();
    ASSERT_EQ(State()["popups"].back(), "accessibility");
    Engine::Text* title = Title();
    ASSERT_NE(title, nullptr);
    const float before = title->shownSize();

    Click("LargeTextToggle");
    Step(10);
    EXPECT_TRUE(Engine::Accessibility::LargeText());
    // The margin asks for real growth: a title of size 50 has to be shown larger than 55.
    EXPECT_GT(title->shownSize(), before * 1.1f) << "the home screen's text behind the popup grows";
    EXPECT_EQ(State()["window"]["largeText"], true);
    Click("ReducedMotionToggle");
    Click("MusicWhenHiddenToggle");
    Step(10);
    EXPECT_TRUE(Engine::Accessibility::ReducedMotion());

    // The next run reads them from the settings file, not the save.
    Mivaro::SaveWriter::Flush();
    // With the copy in memory gone, the three values below can come only from the flushed file.
    // The music switch is checked nowhere else in this test.
    GameSettings::Reset();
    EXPECT_TRUE(GameSettings::Get().GetBool(GameSettings::LARGE_TEXT));
    EXPECT_TRUE(GameSettings::Get().GetBool(GameSettings::REDUCED_MOTION));
    EXPECT_TRUE(GameSettings::Get().GetBool(GameSettings::MUSIC_WHEN_HIDDEN));

    Click("LargeTextToggle");
    Step(10);
    EXPECT_FALSE(Engine::Accessibility::LargeText());
    // Switching off has to restore the very size measured before the first click, so the scaling
    // must not build up.
    EXPECT_FLOAT_EQ(title->shownSize(), before);
    // Escape closes only the topmost popup, leaving the one that opened it.
    Press(Key::Escape);
    Step(40);
    EXPECT_EQ(State()["popups"].back(), "settings") << "Escape goes back to the settings";
}

}  // namespace
