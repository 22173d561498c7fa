/*
 * Drives the home scene's menus from the outside and checks what they show. A test sets a saved
 * area, task and stage, loads the scene, moves with named clicks, taps on objects and the Escape
 * key, then compares the live UI objects with the saved position, the stage cache and the string
 * table. Several tests also compare the JSON the app reports about itself with the same facts.
 * User data, settings and the screen, popup and controller instances are shared state, so a
 * position or setting is put in place before the scene loads, and table-driven tests rebuild the
 * fixture between cases.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuState.h"
#include "app/StateReport.h"
#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "content/Content.h"
#include "core/AppVersion.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "platform/OsBridge.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "puzzle_ui/RewardAdButton.h"
#include "popups/SettingsPopup.h"
#include "menus/UIController.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"
#include "support/ShippedGame.h"
#include "support/RecordingOsCalls.h"

using namespace Engine;
using Mivaro::StringManager;
using nlohmann::json;
using Pelloran::CategoryItemUI;
using Pelloran::LevelItemUI;
using Pelloran::UIController;

namespace {

// The real "Home" scene on the shipped assets, started at a chosen island position and driven
// through the menus with taps and keys.
class MenusTest : public ShippedGameTest {
protected:
    MenusTest() : ShippedGameTest("wi_menus", Taps::FrameEach) {}
    // Runs again between the cases of a looping test, so it has to leave nothing from the case
    // before: settings go back to their defaults and a new recorder replaces the old one, with its
    // list of opened links. The base goes first.
    void SetUp() override {
        ShippedGameTest::SetUp();
        Mivaro::Settings::Reset();
        os = std::make_shared<RecordingOsCalls>();
        Platform::OsBridge::SetCalls(os);
    }
    void TearDown() override {
        // The recorder is unhooked before the base tears the game down, the reverse of the order
        // in SetUp.
        Platform::OsBridge::SetCalls(nullptr);
        ShippedGameTest::TearDown();
    }
    // The scene with the player at `area`, `task`, `stage`.
    void Start(int area, int task, int stage) {
        // The position goes in before the scene loads, since the menus are built from it while
        // loading. Tests that need user data or settings of their own likewise set them before
        // calling Start.
        Support::SetPosition(area, task, stage);
        ASSERT_NO_FATAL_FAILURE(LoadHome(false));
    }
    // Hides the base method of the same name to add the wait. At 1/60 s a frame, 40 frames are
    // about 0.67 s, longer than the top bar's 0.35 s fade, so callers can compare alphas with
    // exactly 0 or 1. A test that looks at a transition halfway has to tap by itself.
    void Click(const std::string& name) {
        ShippedGameTest::Click(name);
        Step(40);  // past the screen and popup transitions
    }
    // Aims at one given object instead of a name, which is what rows and level tiles need: several
    // of them exist at once and the test has to choose which is hit. It taps the position rather
    // than calling a handler, so a locked item gets a real tap too.
    void Tap(GameObject* g) {
        TapCanvas(g->rectTransform()->WorldRect().center());
        Step(40);
    }
    void Key(const char* key) {
        PushKeyDown(Engine::KeyFromName(key));
        Step(40);
    }
    std::string Screen() const { return Quarnell::ScreenManager::Instance()->CurrentScreenId(); }
    UIController* Ui() const { return UIController::Instance(); }
    Pelloran::GameController* Controller() const { return Pelloran::GameController::Instance(); }
    static float Alpha(const GameObject* g) { return CanvasGroup::InheritedAlpha(g); }
    static bool IslandButtonShown() {
        GameObject* b = FindObjectOfType<Quarnell::ScreenManager>()->GetScreen("main")->transform()->Find("IslandButton")->gameObject();
        // Asks for the state in the hierarchy, not the button's own flag: a button left switched
        // on under a hidden screen counts as not shown.
        return b->activeInHierarchy();
    }
    // The cast gives null if the popup registered under this id is of another type; the tests use
    // the result without checking it.
    Pelloran::SettingsPopup* Settings() const {
        return dynamic_cast<Pelloran::SettingsPopup*>(Quarnell::PopupManager::Instance()->GetPopup("settings"));
    }

    // Shared with OsBridge, so a test reads and clears the very list the game's calls are recorded
    // in.
    std::shared_ptr<RecordingOsCalls> os;
};

// Walks home, task list, game and home again for an area on each side of the limit. Area 1 expects
// the button nowhere; area 2 expects it at both visits home and on neither screen between, so the
// last check proves it comes back and was not just left alone.
TEST_F(MenusTest, TheIslandButtonShowsOnTheHomeScreenOnlyAndOnlyFromArea2) {
    struct Case {
        int area;
        bool onHome;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE("area " + std::to_string(c.area));
        Start(c.area, 0, 0);
        EXPECT_EQ(IslandButtonShown(), c.onHome) << "home";
        Click("PlayButton");
        EXPECT_EQ(Screen(), "pack");
        EXPECT_FALSE(IslandButtonShown()) << "pack";
        Click("TaskRow");
        EXPECT_EQ(Screen(), "game");
        EXPECT_FALSE(IslandButtonShown()) << "game";
        // One Escape for each step back: the first leaves the game for the task list, the second
        // the task list for home.
        Key("Escape");
        Key("Escape");
        EXPECT_EQ(Screen(), "main");
        EXPECT_EQ(IslandButtonShown(), c.onHome) << "home again";
        // A rebuilt fixture gives the next case a fresh scene. After the last case the SetUp is
        // still needed, because the test framework calls TearDown once more when the body ends.
        TearDown();
        SetUp();
    }
}

// Cleared tasks are left out of the list, so row i stands for task `c.task + i`. With task 3 of 6
// saved, the rows are tasks 3, 4 and 5; with task 0 all six are listed; with task 5 only the last
// one.
TEST_F(MenusTest, TheTaskListShowsTheTasksNotClearedWithOnlyTheCurrentOneTappable) {
    struct Case {
        int task;
        std::vector<int> listed;
    };
    const int tasks = 6;  // area 1
    for (const Case& c : {Case{3, {3, 4, 5}}, Case{0, {0, 1, 2, 3, 4, 5}}, Case{5, {5}}}) {
        SCOPED_TRACE("task " + std::to_string(c.task));
        Start(1, c.task, 0);
        const auto& stages = Pelloran::StageCache::GetOrLoad(1);
        // Fixes the assumption behind the case table: with another number of tasks in area 1, the
        // expected lists would be wrong.
        ASSERT_EQ(int(stages.size()), tasks);
        Pelloran::PackItemUI* pack = Ui()->PackItem();
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->displayNameText->text, StringManager::GetAreaName(1));
        std::vector<CategoryItemUI*> rows = pack->Rows();
        ASSERT_EQ(rows.size(), c.listed.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const int task = c.listed[i];
            EXPECT_EQ(rows[i]->Name(), StringManager::GetTaskName(1, task)) << i;
            EXPECT_EQ(rows[i]->categoryNameText->text, StringManager::GetTaskName(1, task)) << i;
            // The list begins at the saved task, so the first row is the current one and the rest
            // are locked. No row is ever in the completed state here.
            const bool current = i == 0;
            EXPECT_EQ(rows[i]->RowState(), current ? CategoryItemUI::State::Current : CategoryItemUI::State::Locked) << i;
            EXPECT_EQ(rows[i]->Tappable(), current) << i;
            EXPECT_EQ(rows[i]->playIcon->activeSelf(), current) << i;
            EXPECT_EQ(rows[i]->lockedIcon->activeSelf(), !current) << i;
            EXPECT_FALSE(rows[i]->completedIcon->activeSelf()) << i;
            EXPECT_EQ(rows[i]->levelsButton->gameObject()->activeSelf(), current) << i;
            // Indexed by the task's number, not by the row: in the case of task 3, row 1 is
            // compared with `stages[4]`.
            EXPECT_EQ(rows[i]->coloredGraphics[0]->color, stages[size_t(task)].task->color) << "the row in its task's colour";
            // Rows stand in list order on screen, top to bottom.
            if (i > 0) {
                // Canvas y grows upwards, so a row further down the list has the smaller y.
                EXPECT_LT(rows[i]->gameObject()->rectTransform()->WorldRect().center().y,
                          rows[i - 1]->gameObject()->rectTransform()->WorldRect().center().y);
            }
        }
        // The header takes the colour of the last task listed: the area's last.
        const Color last = stages[tasks - 1].task->color;
        EXPECT_EQ(pack->HeaderColor(), last);
        EXPECT_EQ(pack->coloredGraphics[0]->color, last);
        // The header check means something only if the last task's colour differs from the current
        // one's; otherwise a header in the current task's colour would pass as well. For task 5
        // the two are the same task, so the comparison is left out.
        if (c.task < tasks - 1) {
            EXPECT_NE(last, stages[size_t(c.task)].task->color) << "the case tells the colours apart";
        }

        // What `state` reports of it.
        json list = App::DescribeMenus()["taskList"];
        // The size is asserted first because the lines below index into the rows.
        ASSERT_EQ(list["rows"].size(), c.listed.size());
        EXPECT_EQ(list["rows"][0]["state"], "current");
        EXPECT_EQ(list["rows"][0]["tappable"], true);
        for (size_t i = 1; i < c.listed.size(); ++i) {
            EXPECT_EQ(list["rows"][i]["state"], "locked");
            EXPECT_EQ(list["rows"][i]["tappable"], false);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MenusTest, OnlyTheCurrentTasksRowStartsItsSavedStage) {
    // Task 3 of six gives three rows, tasks 3, 4 and 5, and the saved stage index 1 is what the
    // started level must carry.
    Start(1, 3, 1);
    Click("PlayButton");
    ASSERT_EQ(Screen(), "pack");
    std::vector<CategoryItemUI*> rows = Ui()->PackItem()->Rows();
    ASSERT_EQ(rows.size(), 3u);
    Tap(rows[1]->gameObject());  // a locked task
    EXPECT_EQ(Screen(), "pack");
    // Staying on the list is not enough: the controller must not have started a level behind it
    // either.
    EXPECT_FALSE(Controller()->CurrentActiveLevel().has_value());
    Tap(rows[0]->gameObject());
    EXPECT_EQ(Screen(), "game");
    ASSERT_TRUE(Controller()->CurrentActiveLevel().has_value());
    EXPECT_EQ(Controller()->CurrentActiveLevel()->categoryInfo, Pelloran::StageCache::GetOrLoad(1)[3].task);
    EXPECT_EQ(Controller()->CurrentActiveLevel()->levelIndex, 1);
    // The UI's own selection is checked beside the controller's level, as the two are held
    // separately and must name the same task.
    EXPECT_EQ(Ui()->selectedCategoryInfo, Pelloran::StageCache::GetOrLoad(1)[3].task);
}

// Follows the top bar from home to the task list, into the game and back to the list. Visibility
// and pressability are checked as a pair at each stop, because a back button faded to alpha 0
// could still take taps if it stayed interactable.
TEST_F(MenusTest, TheTopBarCaptionsTheTaskAndStageAndFadesWithTheScreens) {
    Start(4, 0, 2);
    // The caption expected below ends in "/10", which holds only while this task has ten stages.
    ASSERT_EQ(Pelloran::StageCache::GetOrLoad(4)[0].task->levelFiles.size(), 10u) << "a task of ten stages";
    GameObject* back = Ui()->topBarBackButton.Get();
    GameObject* caption = Ui()->topBarLevelText->gameObject();
    EXPECT_EQ(Alpha(back), 0.0f) << "no back button on the home screen";
    EXPECT_FALSE(Ui()->BackButton()->interactable);
    EXPECT_EQ(Ui()->backgroundImage->color.a, 0.0f) << "the island in full on the home screen";

    Click("PlayButton");
    EXPECT_EQ(Alpha(back), 1.0f);
    EXPECT_TRUE(Ui()->BackButton()->interactable);
    EXPECT_EQ(Ui()->backgroundImage->color.a, 0.0f) << "and behind the task list";

    Click("TaskRow");
    ASSERT_EQ(Screen(), "game");
    // The caption counts from one: saved stage index 2 of ten reads "(3/10)".
    EXPECT_EQ(Ui()->LevelCaption(), StringManager::GetTaskName(4, 0) + "(3/10)");
    EXPECT_EQ(Alpha(caption), 1.0f);
    EXPECT_EQ(Alpha(back), 0.0f) << "the game screen has its own back button";
    EXPECT_FALSE(Ui()->BackButton()->interactable);
    // The dimming is alpha 100 of 255, about 0.392; the tolerance only absorbs float rounding.
    EXPECT_NEAR(Ui()->backgroundImage->color.a, 100.0f / 255.0f, 1e-6f) << "the island dimmed behind the board";
    json bar = App::DescribeMenus()["topBar"];
    EXPECT_EQ(bar["level"]["text"], StringManager::GetTaskName(4, 0) + "(3/10)");
    EXPECT_EQ(bar["level"]["shown"], true);
    EXPECT_EQ(bar["back"], false);

    // Back to the list: the caption leaves, the top bar's back button returns.
    Key("Escape");
    ASSERT_EQ(Screen(), "pack");
    EXPECT_EQ(Alpha(caption), 0.0f);
    EXPECT_EQ(Alpha(back), 1.0f);
    EXPECT_TRUE(Ui()->BackButton()->interactable);
    EXPECT_EQ(Ui()->backgroundImage->color.a, 0.0f);
}

TEST_F(MenusTest, TopBarFadesEaseOutOverTheirDuration) {
    Start(1, 0, 0);
    GameObject* back = Ui()->topBarBackButton.Get();
    const float duration = Ui()->topBarAnimDuration;
    EXPECT_FLOAT_EQ(duration, 0.35f);
    Vector2 play;
    ASSERT_TRUE(App::FindButtonCentre("PlayButton", play));
    // Tapped directly, because the fixture's Click would run 40 frames and the 21-frame fade would
    // be over. The centre found for the button counts y from the opposite edge to the one
    // TapCanvas uses, hence the flip by the canvas height.
    TapCanvas({play.x, UISystem::CanvasSize().y - play.y});
    // Frames of 1/60 s: about half the duration in.
    const int half = int(duration * 60 / 2);
    // 0.35 s is 21 frames, so half is 10 after rounding down.
    Step(half - 1);
    // With ten frames, t is 10 / 60 / 0.35, about 0.476, and the cubic ease-out gives 1 - 0.524³,
    // about 0.856. A linear fade would stand at 0.476 and fail both checks. The tolerance of 0.08
    // covers being a frame off: nine frames would give about 0.813.
    const float t = float(half) / 60 / duration;
    const float easeOut = 1 - (1 - t) * (1 - t) * (1 - t);
    EXPECT_GT(Alpha(back), t) << "ease out: more than the linear share";
    EXPECT_NEAR(Alpha(back), easeOut, 0.08f);
    // A whole duration on top of the half already run takes the fade past its end, where alpha
    // must be exactly 1.
    Step(int(duration * 60));
    EXPECT_EQ(Alpha(back), 1.0f);
}

// The cases put the saved stage in the middle of a task, at its very start, where no level is
// cleared, and further into the area's last task. Tiles before the saved stage must be cleared,
// the one at it current, those after it locked.
TEST_F(MenusTest, TheLevelListMarksEachLevelFromTheSavedPositionAndPlaysOnlyTheCurrentOne) {
    struct Case {
        int task, stage;
    };
    for (const Case c : {Case{0, 2}, Case{3, 0}, Case{5, 6}}) {
        SCOPED_TRACE("task " + std::to_string(c.task) + " stage " + std::to_string(c.stage));
        Start(1, c.task, c.stage);
        const auto& task = Pelloran::StageCache::GetOrLoad(1)[size_t(c.task)].task;
        const int count = int(task->levelFiles.size());
        // The case needs its stage to exist in the task; stage 6 of task 5 takes at least seven
        // levels.
        ASSERT_LT(c.stage, count);
        Click("PlayButton");
        Click("LevelsButton");
        ASSERT_EQ(Screen(), "level");
        EXPECT_EQ(Ui()->topBarPackText->text, StringManager::GetAreaName(1));
        EXPECT_EQ(Ui()->topBarCategoryText->text, StringManager::GetTaskName(1, c.task));
        EXPECT_EQ(Alpha(Ui()->topBarCategoryText->gameObject()), 1.0f);
        std::vector<LevelItemUI*> items = Ui()->LevelItems();
        ASSERT_EQ(int(items.size()), count);
        json reported = App::DescribeMenus()["levels"];
        ASSERT_EQ(int(reported.size()), count);
        for (int i = 0; i < count; ++i) {
            const auto expected = i < c.stage ? LevelItemUI::State::Cleared
                                  : i == c.stage ? LevelItemUI::State::Current
                                                 : LevelItemUI::State::Locked;
            EXPECT_EQ(items[size_t(i)]->ItemState(), expected) << i;
            EXPECT_EQ(items[size_t(i)]->Tappable(), i == c.stage) << i;
            // Tiles are numbered from one, while the saved stage and the level index count from
            // zero.
            EXPECT_EQ(items[size_t(i)]->numberText->text, std::to_string(i + 1));
            EXPECT_EQ(items[size_t(i)]->Letters(), task->LevelDatas[size_t(i)]->Letters()) << i;
            EXPECT_EQ(items[size_t(i)]->completedIcon->activeSelf(), expected == LevelItemUI::State::Cleared) << i;
            EXPECT_EQ(items[size_t(i)]->lockedIcon->activeSelf(), expected == LevelItemUI::State::Locked) << i;
            EXPECT_EQ(reported[size_t(i)]["state"], LevelItemUI::StateName(expected)) << i;
        }
        // A cleared or locked level does not start; the current one does, on its saved stage.
        for (int i : {c.stage - 1, c.stage + 1}) {
            // The current level may have no neighbour on one side: for stage 0 the one before
            // would be index -1.
            if (i < 0 || i >= count) continue;
            Tap(items[size_t(i)]->gameObject());
            EXPECT_EQ(Screen(), "level") << i;
            // Holds only while no level has been started in this scene, so the taps that must do
            // nothing come before the one that plays.
            EXPECT_FALSE(Controller()->CurrentActiveLevel().has_value()) << i;
        }
        Tap(items[size_t(c.stage)]->gameObject());
        EXPECT_EQ(Screen(), "game");
        ASSERT_TRUE(Controller()->CurrentActiveLevel().has_value());
        EXPECT_EQ(Controller()->CurrentActiveLevel()->levelIndex, c.stage);
        EXPECT_EQ(Alpha(Ui()->topBarCategoryText->gameObject()), 0.0f) << "the list's captions leave with it";
        TearDown();
        SetUp();
    }
}

// Leaves the list, changes the saved stage from 0 to 1 and comes back, so a list filled only at
// its first showing would fail: tile 0 must turn from current to cleared and tile 1 from locked to
// current.
TEST_F(MenusTest, TheLevelListFollowsThePositionEachTimeItShows) {
    Start(1, 0, 0);
    Click("PlayButton");
    Click("LevelsButton");
    Click("LevelTile");
    ASSERT_EQ(Screen(), "game");
    // The level-complete popup advances the saved stage; back on the list it shows.
    Mivaro::UserData::Instance().stage.current_stage_index = 1;
    // Escape leads back to the level list, not the task list, because the game was entered from
    // there.
    Key("Escape");
    ASSERT_EQ(Screen(), "level");
    std::vector<LevelItemUI*> items = Ui()->LevelItems();
    // Tiles 0, 1 and 2 are read below, one for each state.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0]->ItemState(), LevelItemUI::State::Cleared);
    EXPECT_EQ(items[1]->ItemState(), LevelItemUI::State::Current);
    EXPECT_TRUE(items[1]->Tappable());
    EXPECT_FALSE(items[0]->Tappable());
    EXPECT_EQ(items[2]->ItemState(), LevelItemUI::State::Locked);
    // This is the second showing, so a list that added new items instead of reusing them would
    // hold twice the task's levels.
    EXPECT_EQ(Ui()->LevelItems().size(), Pelloran::StageCache::GetOrLoad(1)[0].task->levelFiles.size())
        << "the pool's items are reused, not added to";
}

// Switches each sound setting off and on again, and after each click follows it through the
// toggle, the save file and the mixer, with the music sources checked as well. The two cases
// differ in one expectation: switching music off stops the piece, switching effects off leaves it
// playing.
TEST_F(MenusTest, TheSoundSwitchesAreSavedAndAppliedAtOnce) {
    struct Case {
        const char* toggle;
        // A pointer to member, so one body can read either switch from the live user data and from
        // the reloaded copy.
        bool Mivaro::UserData::Setting::*field;
        const char* mixerParameter;
    };
    for (const Case& c : {Case{"MusicToggle", &Mivaro::UserData::Setting::enable_bgm, Mivaro::SoundManager::BGM_VOLUME},
                          Case{"SoundToggle", &Mivaro::UserData::Setting::enable_se, Mivaro::SoundManager::SE_VOLUME}}) {
        SCOPED_TRACE(c.toggle);
        Start(1, 0, 0);
        Click("SettingsButton");
        ASSERT_TRUE(Settings()->isShowing);
        // Wrapped in a std::string so that the text is compared; two `const char*` would compare
        // addresses.
        auto* toggle = c.toggle == std::string("MusicToggle") ? Settings()->musicToggle.Get() : Settings()->soundToggle.Get();
        EXPECT_TRUE(toggle->isOn());
        // The music manager, which plays the screen's piece, follows the same switches.
        Mivaro::SoundManager* music = Mivaro::SoundManager::Instance();
        ASSERT_NE(music, nullptr);
        Step();
        ASSERT_TRUE(music->bgmSource()->isPlaying());
        // Starts at a value the check would reject, so 0 has to come from the mixer. 0 dB is full
        // volume.
        float db = -1;
        ASSERT_TRUE(music->mixer()->GetFloat(c.mixerParameter, db));
        EXPECT_FLOAT_EQ(db, 0.0f);

        Click(c.toggle);
        EXPECT_FALSE(toggle->isOn());
        EXPECT_FALSE(Mivaro::UserData::Instance().setting.*c.field);
        // Reads the data anew through Load, apart from the instance in memory checked above, so a
        // change that was never saved fails here.
        EXPECT_FALSE(Mivaro::UserData::Load()->setting.*c.field) << "written to the save file";
        ASSERT_TRUE(music->mixer()->GetFloat(c.mixerParameter, db));
        EXPECT_FLOAT_EQ(db, Mivaro::SoundManager::VolumeToDecibels(0)) << "the mixer follows at once";
        const bool isMusic = c.field == &Mivaro::UserData::Setting::enable_bgm;
        if (isMusic) {
            // Two sound managers play music, the scene's and the one held in `music`, and the
            // switch has to silence both.
            EXPECT_EQ(Quarnell::SoundManager::Instance()->PlayingMusicCount(), 0) << "the scene's music stops";
            EXPECT_FALSE(music->bgmSource()->isPlaying()) << "and so does the music manager's piece";
        } else {
            EXPECT_TRUE(music->bgmSource()->isPlaying()) << "the effects switch leaves the music alone";
        }
        EXPECT_EQ(App::DescribeMenus()["settings"][c.field == &Mivaro::UserData::Setting::enable_bgm ? "music" : "sound"], false);

        // The second click must undo the first in the same places, and the piece must start again
        // without the scene being reloaded.
        Click(c.toggle);
        EXPECT_TRUE(toggle->isOn());
        EXPECT_TRUE(Mivaro::UserData::Load()->setting.*c.field);
        ASSERT_TRUE(music->mixer()->GetFloat(c.mixerParameter, db));
        EXPECT_FLOAT_EQ(db, 0.0f);
        EXPECT_TRUE(music->bgmSource()->isPlaying()) << "the piece plays again";
        TearDown();
        SetUp();
    }
}

TEST_F(MenusTest, TheSwitchesShowTheSavedStateWhenThePopupOpens) {
    // Changed before the scene starts and the popup first opens, so the toggle can only have it
    // from the saved data. Effects stay on, which shows that each toggle reads its own field.
    Mivaro::UserData::Instance().setting.enable_bgm = false;
    Start(1, 0, 0);
    Click("SettingsButton");
    EXPECT_FALSE(Settings()->musicToggle->isOn());
    EXPECT_TRUE(Settings()->soundToggle->isOn());
    EXPECT_FLOAT_EQ(Settings()->musicToggle->knobPosition(), 0.0f) << "set without animation";
}

// The version line is the string table's text with the version put in. Equality with the formatted
// text alone would also pass if the entry had no place for the version or was nothing but the
// version, so the next two checks rule those out.
TEST_F(MenusTest, TheVersionLineNamesTheProgramsVersionAndEscapeClosesThePopup) {
    Start(1, 0, 0);
    Click("SettingsButton");
    ASSERT_NE(Settings()->AppVersionText(), nullptr);
    const std::string& version = Mivaro::AppVersion();
    EXPECT_EQ(version, "0.1.0") << "the project's version from the build";
    EXPECT_EQ(Settings()->AppVersionText()->text, StringManager::Format(StringManager::Find("ui_setting_version"), version));
    EXPECT_NE(Settings()->AppVersionText()->text.find(version), std::string::npos);
    EXPECT_NE(Settings()->AppVersionText()->text, version) << "inside the string table's text";
    EXPECT_EQ(App::DescribeMenus()["settings"]["version"], Settings()->AppVersionText()->text);

    Key("Escape");
    EXPECT_FALSE(Settings()->isShowing);
    EXPECT_EQ(Screen(), "main");
    // With no popup open, Escape on the home screen leads towards quitting; here the popup has to
    // take the key first.
    EXPECT_FALSE(app->Quitting()) << "the back key closed the popup only";
}

TEST_F(MenusTest, TheReviewOpensTheSoftwareCentreAndThePrivacyAndLicenceOpenInTheGame) {
    Support::SetPosition(1, 0, 0);
    // Loaded directly instead of through Start, which passes false.
    ASSERT_NO_FATAL_FAILURE(LoadHome(true));  // the viewer is a dialog of the host
    Click("SettingsButton");
    // Emptied just before the click, so the list holds only what this button opened.
    os->opened.clear();
    Click("ReviewButton");
    EXPECT_EQ(os->opened, std::vector<std::string>{"appstream:com.telquin.wordisland"});
    EXPECT_EQ(Mivaro::Settings::StoreUrl(), "appstream:com.telquin.wordisland");

    // The shipped documents, in the game's own viewer: nothing is handed to a browser.
    struct Case {
        const char* button;
        const char* titleKey;
        std::vector<const char*> says;
    };
    // Each document is recognised by phrases that must appear somewhere in its body, so the
    // wording around them can change without breaking the test.
    const Case cases[] = {
        {"PrivacyPolicyButton", "ui_settings_privacy", {"プライバシー", "~/.local/share/wordisland", "送られません"}},
        {"LicenceButton", "ui_settings_licence", {"MIT licence", "CC BY 4.0", "the Word Island authors", "SCOWL",
                                                   "Kevin Atkinson", "WordNet 3.0", "FreeDict", "CC BY-SA 3.0", "ISC"}},
    };
    for (const Case& c : cases) {
        os->opened.clear();
        Click(c.button);
        auto dialogs = nlohmann::json::parse(App::DescribeState())["dialogs"];
        ASSERT_EQ(dialogs.size(), 1u) << c.button;
        EXPECT_EQ(dialogs[0]["kind"], "document");
        EXPECT_EQ(dialogs[0]["title"], StringManager::Find(c.titleKey));
        // The title must be the text for the key, not the key itself; a lookup that handed back
        // its key would satisfy the line above.
        EXPECT_NE(dialogs[0]["title"], c.titleKey);
        const std::string body = dialogs[0]["body"];
        for (const char* text : c.says) EXPECT_NE(body.find(text), std::string::npos) << c.button << ": " << text;
        // A line break followed by three spaces would be left over from the source text's own
        // wrapping and indentation.
        EXPECT_EQ(body.find("\n   "), std::string::npos) << "hard-wrapped lines are joined";
        EXPECT_TRUE(os->opened.empty()) << c.button;
        // The viewer lies on top of the settings popup, so one Escape closes the viewer alone. The
        // next case depends on it, since its button is in the popup.
        Key("Escape");
        EXPECT_EQ(nlohmann::json::parse(App::DescribeState())["dialogs"].size(), 0u) << "Escape closes the viewer";
        EXPECT_TRUE(Settings()->isShowing) << "and leaves the settings open";
    }
    // Links the settings file does not set are not shown.
    Vector2 unused;
    for (const char* absent : {"SupportButton", "OurAppsButton"}) EXPECT_FALSE(App::FindButtonCentre(absent, unused)) << absent;
}

TEST_F(MenusTest, ALinkTheSettingsFileSetsIsShownAndOpensItsPage) {
    // Loaded before Start, so the popup is built with these links. The text sets a support and an
    // apps link but no store link, the reverse of the shipped settings in the test before, and the
    // buttons shown swap accordingly.
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(
        R"({"save_password":"Vq8nR2tLx5WcJ3hD","url_support":"https://help.example.com/form",)"
        R"("url_our_apps":"https://apps.example.com/"})"));
    Start(1, 0, 0);
    Click("SettingsButton");
    Vector2 unused;
    EXPECT_FALSE(App::FindButtonCentre("ReviewButton", unused)) << "no store link, no review button";
    for (const auto& [button, url] : {std::pair{"SupportButton", "https://help.example.com/form"},
                                      std::pair{"OurAppsButton", "https://apps.example.com/"}}) {
        os->opened.clear();
        Click(button);
        EXPECT_EQ(os->opened, std::vector<std::string>{url}) << button;
    }
    // The settings outlive the scene and this fixture's TearDown does not restore them, so the
    // links are dropped here before another test can meet them.
    Mivaro::Settings::Reset();
}

TEST_F(MenusTest, TheRewardButtonHidesOutsideTestModeAndInTestModeGrantsAtOnce) {
    Start(1, 0, 0);
    Click("PlayButton");
    // The argument true includes inactive objects in the search; the shipped button is inactive
    // and would not be found otherwise.
    auto* shipped = FindObjectOfType<Pelloran::RewardAdButton>(true);
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE(shipped->testMode);
    EXPECT_FALSE(shipped->gameObject()->activeSelf()) << "no ad is ever loaded, so never shown";
    Vector2 unused;
    EXPECT_FALSE(App::FindButtonCentre("RewardAdButton", unused));

    struct Case {
        bool testMode;
        bool shown;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // Created inactive, so that `testMode` is set before the component first runs; SetActive
        // then lets it decide whether to stay shown. Placed beside the shipped button, it lives
        // under the same screen.
        GameObject* g = GameObject::CreateUI("TestRewardButton", shipped->transform()->parent(), false);
        g->AddComponent<Engine::Button>();
        auto* button = g->AddComponent<Pelloran::RewardAdButton>();
        button->testMode = c.testMode;
        g->SetActive(true);
        Step();
        EXPECT_EQ(g->activeSelf(), c.shown) << c.testMode;
    }
    // Searches active objects only. The shipped button and the first case's button have hidden
    // themselves, so the one left is the second case's, as the `testMode` check confirms.
    auto* test = FindObjectOfType<Pelloran::RewardAdButton>(false);
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(test->testMode);
    // The grant is measured as a difference, so the test does not depend on how many coins the
    // player starts with.
    const int before = Controller()->Coins();
    test->GetComponent<Engine::Button>()->Press();
    Step(40);
    EXPECT_EQ(Controller()->Coins(), before + test->coinsToReward) << "no multiplier";
    json popups = State()["popups"];
    EXPECT_EQ(popups, json::array({"reward_ad_granted"}));
}

}  // namespace
