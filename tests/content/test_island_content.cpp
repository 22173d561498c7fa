/*
 * Runs the island content in the Home and Island scenes: areas are built from their layouts, tasks
 * are cleared, and finished areas are listed and visited. A test first sets the saved position
 * (area and task), then loads a scene, which shows its objects according to that position; after
 * that it steps frames and inspects the view. The first fixture collects logged warnings, and the
 * second adds a host canvas for dialogs and counts loads of the Island scene. The area that scene
 * shows is passed through the static IslandScene::AreaId, which is shared state and has to be
 * reset between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "content/scenes/IslandScene.h"
#include "core/StringManager.h"
#include "dialogs/RootCanvas.h"
#include "dialogs/SafeButton.h"
#include "island/AreaClearWindow.h"
#include "island/ClearedAreaListWindow.h"
#include "island/IslandState.h"
#include "island/TutorialIndicator.h"
#include <nlohmann/json.hpp>
#include "content/island/Island.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "island/AreaController.h"
#include "island/IslandScene.h"
#include "puzzle/StageCache.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"

using namespace Engine;
using Mivaro::AreaController;
using Mivaro::AreaObject;
using Mivaro::StringManager;

namespace {

// The real island content on the shipped art, in the real scenes.
class IslandContentTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        dirs = std::make_unique<Support::GameDirs>("wi-island-content", Support::GameDirs::Assets::Shipped);
        // Keeps messages of Warning level and above, so that a test can require that there were
        // none or look at their text.
        Log::SetSink([this](LogLevel level, const std::string& m) {
            if (level >= LogLevel::Warning) warnings.push_back(m);
        });
        // The cache is static, so catalogues read by an earlier test are dropped before this one
        // loads its own.
        Pelloran::StageCache::Clear();
        Content::RegisterAll(*app);
        Mivaro::StringManager::LoadFromResource();
    }
    // The world is reset first, before the audio, the UI and the prefabs are taken down. AreaId
    // and the stage cache are static, and without the reset here the next test would start with
    // this one's values.
    void TearDown() override {
        World::Get().Reset();
        Audio::Close();
        UISystem::Uninstall();
        Resources::ClearPrefabs();
        Pelloran::StageCache::Clear();
        Mivaro::IslandScene::AreaId = 1;
        dirs.reset();
        HeadlessAppTest::TearDown();
    }
    static void SetStage(int area, int task) { Support::SetPosition(area, task, 0); }
    std::unique_ptr<Support::GameDirs> dirs;
    std::vector<std::string> warnings;
};

// Every area has one object per task of its stage catalogue, and all its art reads.
TEST_F(IslandContentTest, EveryAreaHasAnObjectPerTaskAndAllItsArtReads) {
    for (int area = 1; area <= 4; ++area) {
        // The position has to be set before the load, because the scene picks the area to show
        // from it.
        SetStage(area, 0);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
        Step(2);
        AreaController* controller = AreaController::Instance();
        ASSERT_NE(controller, nullptr);
        Mivaro::AreaView* view = controller->LoadedView();
        ASSERT_NE(view, nullptr) << area;
        EXPECT_EQ(view->AllObjects().size(), Pelloran::StageCache::GetOrLoad(area).size()) << area;
        // Every drawing, shown or not, is an SVG that rasterises at its drawn size.
        view->SetAsAllCleared();
        // Marking everything cleared isn't enough, as an object whose result state isn't ON is
        // then inactive. Each object is switched on by hand so that its images are reached too.
        for (AreaObject* o : view->AllObjects()) o->gameObject()->SetActive(true);
        // Both looks of an object are switched on together, although play shows one or the other.
        // Passing true includes the inactive transforms, which are the ones that need switching
        // on.
        for (auto* g : view->gameObject()->GetComponentsInChildren<Transform>(true))
            if (GameObject* d = g->gameObject(); d->name == "Default" || d->name == "Result") d->SetActive(true);
        Step();
        int drawings = 0;
        for (Image* image : view->gameObject()->GetComponentsInChildren<Image>()) {
            EXPECT_NE(image->texture().id, 0u) << image->texturePath();
            ++drawings;
        }
        // If no image were found, the loop above would check nothing and pass. Asking for more
        // drawings than objects rules that out.
        EXPECT_GT(drawings, int(view->AllObjects().size())) << area;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The clear of a task on the home screen's area: the object pops in with the "clear" sound,
// shows its result look when its animation is over, then the clear effect plays for 3 s.
TEST_F(IslandContentTest, ClearTaskOnTheShownAreaSwitchesTheObjectToItsResultLook) {
    // At task 3 of area 2, tasks 0 to 2 are already finished and must show their results, while
    // the object of task 3 is still hidden.
    SetStage(2, 3);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
    Step(2);
    AreaController* controller = AreaController::Instance();
    Mivaro::AreaView* view = controller->LoadedView();
    ASSERT_EQ(view->AreaId(), 2);
    for (int task = 0; task < 3; ++task) EXPECT_TRUE(view->ObjectFor(task)->ShowsResult()) << task;
    AreaObject* object = view->ObjectFor(3);
    EXPECT_FALSE(object->ShowsResult());
    EXPECT_FALSE(object->gameObject()->activeSelf());

    bool done = false;
    // The callback marks the end of the whole sequence, clear effect included, so it is checked
    // only after the effect has run.
    controller->ClearTask(3, [&] { done = true; });
    Step();
    EXPECT_TRUE(object->gameObject()->activeSelf());
    EXPECT_TRUE(object->IsPlayingFinish());
    bool clearSound = false;
    for (auto& playing : Quarnell::SoundManager::Instance()->playingAudioSources)
        if (playing.soundInfo.id == "clear") clearSound = true;
    EXPECT_TRUE(clearSound);
    // Popping in: smaller than at rest, then a little past it.
    Step(6);
    EXPECT_LT(object->transform()->localScale().x, 1.0f);
    // Records the largest scale seen during the animation. It has to exceed 1.03, which shows that
    // the object overshoots its resting size of 1 before settling back.
    float widest = 0;
    double start = Time::unscaledTime();
    // The limit of 2 seconds of unscaled time keeps an animation that never ends from hanging the
    // test; the ShowsResult check after the loop covers the outcome.
    while (object->IsPlayingFinish() && Time::unscaledTime() - start < 2) {
        widest = std::max(widest, object->transform()->localScale().x);
        // The effect must wait for the object, so it may not show on any frame while the finish
        // animation is still playing.
        EXPECT_FALSE(controller->ClearEffectShowing());
        Step();
    }
    EXPECT_GT(widest, 1.03f);
    EXPECT_TRUE(object->ShowsResult());
    EXPECT_TRUE(controller->ClearEffectShowing());
    // 60 * 3 is 180 frames, which covers the 3 s effect at 60 frames a second.
    Step(60 * 3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(controller->ClearEffectShowing());
    EXPECT_NEAR(object->transform()->localScale().x, 1.0f, 1e-3);
}

TEST_F(IslandContentTest, TheIslandSceneShowsItsAreaFinishedAndGoesBackHome) {
    SetStage(1, 0);  // a new record: nothing of area 3 is finished in it
    // The scene reads the area to show from this static, so it must be set before the load. The
    // saved position stays in area 1, which shows that the scene doesn't depend on it.
    Mivaro::IslandScene::AreaId = 3;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Island"));
    Step(2);
    auto* scene = FindObjectOfType<Mivaro::IslandScene>();
    ASSERT_NE(scene->View(), nullptr);
    EXPECT_EQ(scene->View()->AreaId(), 3);
    EXPECT_EQ(scene->View()->AllObjects().size(), 7u);
    for (AreaObject* o : scene->View()->AllObjects()) {
        EXPECT_TRUE(o->ShowsResult());
        // Showing the result doesn't always mean being visible: an object whose result state isn't
        // ON has to be inactive once its task is finished.
        EXPECT_EQ(o->gameObject()->activeSelf(), o->resultState() == AreaObject::State::ON);
    }
    // The controller belongs to the home screen, so none may exist here; the end of the test
    // checks that going back brings one into being.
    EXPECT_EQ(AreaController::Instance(), nullptr);
    Step(15);  // past the click throttle's first window
    Button* back = nullptr;
    for (Button* b : scene->gameObject()->GetComponentsInChildren<Button>())
        if (b->gameObject()->name == "BackButton") back = b;
    ASSERT_NE(back, nullptr);
    back->Press();
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Home");
    EXPECT_NE(AreaController::Instance(), nullptr);
}

TEST_F(IslandContentTest, AMissingOrBrokenLayoutIsLoggedAndTheAreaIsEmpty) {
    // Takes the place of the shipped assets for this test. Area 1 gets no layout at all, and area
    // 2 gets JSON that is cut off inside its array, so each takes a different failure path.
    Support::GameDirs scratch("wi-island-layout");
    scratch.WriteAsset("Island/area_2/layout.json", "{\"tasks\": [");
    struct Case {
        int area;
        const char* logged;
    };
    for (Case c : {Case{1, "missing"}, Case{2, "not a JSON object"}}) {
        // Emptied for each case, so that the count of exactly one warning applies to this area
        // alone.
        warnings.clear();
        GameObject* area = Content::BuildArea(c.area, nullptr);
        ASSERT_NE(area, nullptr);
        EXPECT_NE(area->GetComponent<Mivaro::AreaView>(), nullptr);
        EXPECT_TRUE(area->transform()->children().empty());
        ASSERT_EQ(warnings.size(), 1u) << c.area;
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
        Destroy(area);
    }
}

// ---- the island's dialogs ------------------------------------------------------------------

class IslandDialogsTest : public IslandContentTest {
protected:
    void SetUp() override {
        IslandContentTest::SetUp();
        Mivaro::SafeButton::ResetClickThrottle();
        host = Content::CreateRootCanvas();
        ASSERT_NE(host, nullptr);
        // Counts the loads of "Island" and builds it as the game does.
        SceneManager::RegisterScene("Island", [this](Scene& s) {
            ++islandLoads;
            Content::BuildIslandScene(s);
        });
    }
    // A failed ASSERT in here returns from this helper only, and the calling test carries on.
    void Home(int area, int task) {
        SetStage(area, task);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
        Step(20);  // past the first click throttle window
    }
    // ASSERT macros need a function that returns void, so a failed prefab load is handed back as
    // null for the caller to check. Initialize is called before the frames run, and the 30 frames
    // give the window time to open.
    Mivaro::ClearedAreaListWindow* OpenList() {
        auto* window = host->AddDialogPrefab<Mivaro::ClearedAreaListWindow>(Mivaro::ClearedAreaListWindow::PREFAB_PATH);
        if (window) window->Initialize();
        Step(30);
        return window;
    }
    Mivaro::RootCanvas* host = nullptr;
    int islandLoads = 0;
};

// A row per finished area, in order: none in area 1, areas 1 and 2 in area 3, and areas 1 to 3
// once the last area is finished (the position stays in area 4).
TEST_F(IslandDialogsTest, TheListHasARowPerFinishedArea) {
    struct Case {
        int area, task;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {1, 0, {}},
        {1, 5, {}},
        {3, 2, {StringManager::GetAreaName(1), StringManager::GetAreaName(2)}},
        {4, 8, {StringManager::GetAreaName(1), StringManager::GetAreaName(2), StringManager::GetAreaName(3)}},
    };
    for (const Case& c : cases) {
        Home(c.area, c.task);
        auto* window = OpenList();
        ASSERT_NE(window, nullptr);
        std::vector<std::string> rows;
        for (auto* cell : window->Cells()) {
            rows.push_back(cell->Text());
            // Its picture is the area, every task rebuilt.
            auto* view = cell->gameObject()->GetComponentInChildren<Mivaro::AreaView>();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->AreaId(), cell->AreaId());
            for (AreaObject* o : view->AllObjects()) EXPECT_TRUE(o->ShowsResult());
        }
        EXPECT_EQ(rows, c.rows) << c.area;
        // The "none yet" line shows only without rows.
        EXPECT_EQ(window->transform()->Find("Card")->Find("Empty")->gameObject()->activeSelf(), c.rows.empty());
        // The described state must agree with the window, so its list of cleared areas is held to
        // the same number of rows.
        nlohmann::json state = Mivaro::DescribeIsland();
        EXPECT_EQ(state["clearedAreas"].size(), c.rows.size());
        // The host outlives scene loads, so the list is removed by hand before the next case loads
        // Home again.
        host->Clear();
        Step();
    }
}

// Tapping a row twice loads "Island" once, for that row's area; the list closes.
TEST_F(IslandDialogsTest, ARowTappedTwiceLoadsTheIslandOnce) {
    Home(3, 0);
    auto* window = OpenList();
    ASSERT_EQ(window->Cells().size(), 2u);
    // Rows start at area 1, so index 1 is area 2, the value expected in AreaId below.
    Mivaro::ClearedAreaListCell* row = window->Cells()[1];
    Mivaro::SafeButton* button = row->Button();
    button->Click();
    button->Click();  // within the throttle's 0.2 s: dropped
    EXPECT_FALSE(row->OnClicked);  // the row acts once, whatever the time
    Step(3);
    EXPECT_EQ(islandLoads, 1);
    EXPECT_EQ(Mivaro::IslandScene::AreaId, 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Island");
    EXPECT_FALSE(host->HasDialog());
    // More frames after the scene has changed, so that a second load arriving late would still be
    // counted.
    Step(30);
    EXPECT_EQ(islandLoads, 1);
    auto* scene = FindObjectOfType<Mivaro::IslandScene>();
    ASSERT_NE(scene->View(), nullptr);
    EXPECT_EQ(scene->View()->AreaId(), 2);
}

// The island button: on the home screen from area 2 on, and it opens the list.
TEST_F(IslandDialogsTest, TheIslandButtonShowsFromArea2AndOpensTheList) {
    // Each pair is the current area and whether the button should show there.
    for (auto [area, shown] : {std::pair{1, false}, std::pair{2, true}, std::pair{4, true}}) {
        Home(area, 0);
        Mivaro::SafeButton* button = nullptr;
        // Passing true includes inactive buttons, so in area 1 the button is found and seen to be
        // hidden, not mistaken for missing.
        for (auto* b : SceneManager::GetActiveScene()->roots()[0]->GetComponentsInChildren<Mivaro::SafeButton>(true))
            if (b->gameObject()->name == "IslandButton") button = b;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->gameObject()->activeInHierarchy(), shown) << area;
        if (!shown) continue;
        button->Click();
        Step(30);
        ASSERT_TRUE(host->HasDialog());
        auto* list = dynamic_cast<Mivaro::ClearedAreaListWindow*>(host->TopCanvas());
        ASSERT_NE(list, nullptr);
        // The areas before the current one are finished, so area 2 gives one row and area 4 gives
        // three.
        EXPECT_EQ(int(list->Cells().size()), area - 1);
        host->Clear();
        Step();
    }
}

TEST_F(IslandDialogsTest, TheAreaClearWindowNamesTheAreaAndClosesOnce) {
    Home(2, 0);
    auto* window = host->AddDialogPrefab<Mivaro::AreaClearWindow>(Mivaro::AreaClearWindow::PREFAB_PATH);
    ASSERT_NE(window, nullptr);
    // Opened for area 1 while the position is already in area 2: the window must name the area it
    // is given, not the current one.
    window->Open(1);
    Step(30);
    EXPECT_EQ(window->BodyText(),
              StringManager::Format(StringManager::Find("ui_area_clear_body"), StringManager::GetAreaName(1)));
    int removed = 0;
    // Counts the removals, as the window must report its closing exactly once even after the
    // frames that follow.
    window->OnCanvasRemoved = [&] { ++removed; };
    auto* ok = window->gameObject()->GetComponentsInChildren<Mivaro::SafeButton>()[0];
    ok->Click();
    EXPECT_FALSE(ok->OnClicked);  // a second press does nothing
    Step(20);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(host->HasDialog());
}

TEST_F(IslandDialogsTest, TheTutorialIndicatorLeavesThenActs) {
    Home(1, 0);
    // Created inactive, so that the canvas, the indicator and its target button are all in place
    // before SetActive switches the object on.
    GameObject* g = GameObject::CreateUI("TutorialIndicator", nullptr, false);
    g->AddComponent<Canvas>();
    auto* indicator = g->AddComponent<Mivaro::TutorialIndicator>();
    GameObject* target = GameObject::CreateUI("Target", g->transform());
    target->AddComponent<Image>();
    target->AddComponent<Engine::Button>();
    indicator->SetButton(target->AddComponent<Mivaro::SafeButton>());
    g->SetActive(true);
    host->AddDialog(indicator);
    std::vector<std::string> order;
    indicator->OnCanvasRemoved = [&] { order.push_back("removed"); };
    indicator->OnTargetClicked = [&] { order.push_back("target"); };
    Step();
    target->GetComponent<Mivaro::SafeButton>()->Click();
    // No frame runs between the click and this check, so both callbacks have to run inside Click,
    // the removal before the target's action.
    EXPECT_EQ(order, (std::vector<std::string>{"removed", "target"}));
    Step(5);
}

}  // namespace
