/*
 * Plays through the home scene as a player would and checks screens, texts, saved progress, popups
 * and music along the way. The fixture turns taps, drags, typed letters and keys into input events
 * and runs frames after them, so that each event is handled before the next one comes. Most tests
 * go from the home screen to the task list and on into a level, and compare the JSON of State()
 * with the live objects. Canvas positions count y from the bottom while the report counts it from
 * the top, so a test that uses both has to flip one. Changes to the saved stage are made before
 * the screen that reads them is opened.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/StateReport.h"
#include "audio/SoundManager.h"
#include "core/SceneName.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "content/Content.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/OsBridge.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "puzzle_ui/LetterWheel.h"
#include "puzzle_ui/WordBoard.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"
#include "support/ShippedGame.h"

using namespace Engine;
using Quarnell::PopupManager;
using Quarnell::ScreenManager;
namespace fs = std::filesystem;

namespace {

// The real "Home" scene on the shipped assets, driven by taps, drags and keys through the event
// system, with a fresh save directory.
class HomeSceneTest : public ShippedGameTest {
protected:
    HomeSceneTest() : ShippedGameTest("wi_home", Taps::FrameEach) {}
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadHome(false));
    }
    // Takes canvas coordinates, as WorldRect() gives them, and converts them to the window
    // coordinates an input event carries. The frame after each event keeps the moves of a drag
    // apart.
    void Pointer(InputEvent::Type type, Vector2 canvas) {
        InputEvent e;
        e.type = type;
        e.position = UISystem::CanvasToWindow(canvas);
        backend->Push(e);
        Step();
    }
    void Key(const char* key) {
        PushKeyDown(Engine::KeyFromName(key));
        Step();
    }
    // Sends one text event for each char, with a frame after each, so it suits plain single-byte
    // letters. Nothing is submitted until a Return key follows.
    void Type(const std::string& text) {
        for (char c : text) {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = std::string(1, c);
            backend->Push(e);
            Step();
        }
    }
    std::string Screen() const { return ScreenManager::Instance()->CurrentScreenId(); }
    Pelloran::GameController* Controller() const { return Pelloran::GameController::Instance(); }
    // Needs an active level, as neither the optional nor the pointer is checked. It goes through
    // the controller on each call, so a test sees the record as it is now.
    const Pelloran::LevelSaveData& Record() const { return *Controller()->CurrentActiveLevel()->levelSaveData; }

    // Texts of the scene (hidden ones too) that show a string-table key instead of its text.
    static std::vector<std::string> KeysShown() {
        std::vector<std::string> keys;
        // A std::function, since the lambda has to call itself for the children. It follows the
        // transforms and does not ask whether an object is active, which is how hidden texts are
        // reached.
        std::function<void(GameObject*)> walk = [&](GameObject* g) {
            // rfind with position 0 matches only at the start of the text. A title still showing
            // its key would be listed as "Title: ui_title", so a failing test names the object
            // too.
            if (auto* t = g->GetComponent<Text>())
                for (const char* prefix : {"ui_", "area_name_", "task_"})
                    if (t->text.rfind(prefix, 0) == 0) keys.push_back(g->name + ": " + t->text);
            for (auto& c : g->transform()->children()) walk(c.get());
        };
        for (auto& root : SceneManager::GetActiveScene()->roots()) walk(root.get());
        return keys;
    }
};

}  // namespace

TEST_F(HomeSceneTest, HasTheFourScreensAndStartsHome) {
    ScreenManager* m = ScreenManager::Instance();
    ASSERT_NE(m, nullptr);
    // All four exist from the start, though one is shown at a time: GetScreen finds hidden screens
    // as well, while the button search at the end of this test must not.
    for (const char* id : {"main", "pack", "game", "level"}) EXPECT_NE(m->GetScreen(id), nullptr) << id;
    EXPECT_EQ(Screen(), "main");
    ASSERT_NE(PopupManager::Instance(), nullptr);
    EXPECT_NE(PopupManager::Instance()->GetPopup("level_complete"), nullptr);
    Vector2 unused;
    EXPECT_FALSE(App::FindButtonCentre("ShuffleButton", unused)) << "the game screen is hidden";
}

TEST_F(HomeSceneTest, StateReportsTheScreenButtonsLevelAndWheel) {
    using nlohmann::json;
    auto contains = [](const json& list, const char* name) {
        return std::find(list.begin(), list.end(), json(name)) != list.end();
    };
    json home = State();
    EXPECT_EQ(home["screen"], "main");
    EXPECT_TRUE(home["level"].is_null());
    EXPECT_TRUE(contains(home["buttons"], "PlayButton"));
    EXPECT_FALSE(contains(home["buttons"], "ShuffleButton")) << "buttons of hidden screens are not listed";
    // The position of a fresh save: areas count from 1, tasks and stages from 0.
    EXPECT_EQ(home["position"], (json{{"area", 1}, {"task", 0}, {"stage", 0}}));

    Click("PlayButton");
    Step(30);
    Click("TaskRow");  // the current task, first in the list
    Step(30);
    json game = State();
    EXPECT_EQ(game["screen"], "game");
    EXPECT_FALSE(contains(game["buttons"], "PlayButton"));
    for (const char* b : {"BackButton", "ShuffleButton", "ExtraWordsButton", "HintButton"})
        EXPECT_TRUE(contains(game["buttons"], b)) << b;
    const auto& level = *Controller()->CurrentActiveLevel()->levelData;
    ASSERT_TRUE(game["level"].is_object());
    EXPECT_EQ(game["level"]["id"], level.Id());
    EXPECT_EQ(game["level"]["complete"], false);
    auto* board = dynamic_cast<Pelloran::WordBoard*>(Controller()->BoardFor(level));
    ASSERT_NE(board, nullptr);
    const size_t cells = board->CellStates().size();
    ASSERT_GT(cells, 0u);
    EXPECT_EQ(game["level"]["cells"].size(), cells) << "the cells as the board shows them";
    // No word has been found and no hint used in a fresh save, so no cell may show a letter yet.
    for (const auto& c : game["level"]["cells"]) EXPECT_EQ(c["state"], "blank");
    // An ASSERT, because the loop below uses the report's indices on the wheel's own letters.
    ASSERT_EQ(game["wheel"].size(), level.Letters().size());
    // Each wheel letter is reported where a tap reaches it.
    auto* wheel = FindObjectOfType<Pelloran::LetterWheel>();
    for (size_t i = 0; i < game["wheel"].size(); ++i) {
        const Vector2 canvas = wheel->letterUIs[i]->gameObject()->rectTransform()->WorldRect().center();
        EXPECT_EQ(game["wheel"][i]["letter"], wheel->letterUIs[i]->Letter());
        EXPECT_NEAR(game["wheel"][i]["x"].get<float>(), canvas.x, 0.5f);
        // The y axis is flipped: on a canvas 1000 high, a letter 200 above the bottom is reported
        // at 800. The half unit of tolerance leaves room for rounding to whole numbers.
        EXPECT_NEAR(game["wheel"][i]["y"].get<float>(), UISystem::CanvasSize().y - canvas.y, 0.5f);
    }
}

TEST_F(HomeSceneTest, EveryTextComesFromTheStringTable) {
    EXPECT_EQ(KeysShown(), std::vector<std::string>{});
    Transform* titleNode = ScreenManager::Instance()->GetScreen("main")->transform()->Find("Title");
    ASSERT_NE(titleNode, nullptr);
    auto* title = titleNode->gameObject()->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, Mivaro::StringManager::Find("ui_title"));
    // The comparison above alone would also hold if the lookup gave back the key itself for a
    // missing entry; this one rules that out.
    EXPECT_NE(title->text, "ui_title");
    Click("PlayButton");
    Step(30);
    Click("TaskRow");  // the current task, first in the list
    Step(30);
    // Searched again although hidden texts were covered before, as the game screen's texts may be
    // set only when a level starts.
    EXPECT_EQ(KeysShown(), std::vector<std::string>{}) << "the game screen's caption and buttons";
}

TEST_F(HomeSceneTest, PlayStartsTheSavedStageAndBackReturns) {
    Click("PlayButton");
    Step(30);
    EXPECT_EQ(Screen(), "pack") << "Play opens the task list";
    EXPECT_FALSE(Controller()->CurrentActiveLevel().has_value()) << "nothing starts before a task is chosen";
    Click("TaskRow");  // the current task, first in the list
    Step(30);
    EXPECT_EQ(Screen(), "game");
    ASSERT_NE(Controller(), nullptr);
    ASSERT_TRUE(Controller()->CurrentActiveLevel().has_value());
    EXPECT_EQ(Controller()->CurrentActiveLevel()->levelData->Id(), "a1t0l00");
    // Each Escape goes back one screen, from the level to the task list and then home. Only the
    // third one, pressed on the home screen, ends the application.
    Key("Escape");  // no selection: the back key
    Step(30);
    EXPECT_EQ(Screen(), "pack");
    Key("Escape");
    Step(30);
    EXPECT_EQ(Screen(), "main");
    Key("Escape");
    EXPECT_TRUE(app->Quitting()) << "the back key on the home screen quits";
}

TEST_F(HomeSceneTest, DragAndTypeFindWordsCompleteTheLevelAndSaveTheStage) {
    Click("PlayButton");
    Step(30);
    Click("TaskRow");  // the current task, first in the list
    Step(30);
    const auto& level = *Controller()->CurrentActiveLevel()->levelData;
    // The first word is dragged and the second typed, so the level must have at least two.
    ASSERT_GE(level.Words().size(), 2u);
    const std::string first = level.Words()[0].Word, second = level.Words()[1].Word;

    // Drag across the wheel letters of the first word.
    auto* wheel = FindObjectOfType<Pelloran::LetterWheel>();
    ASSERT_NE(wheel, nullptr);
    std::vector<Vector2> points;
    // Marks the wheel letters already taken. For a word with the same letter twice, the second one
    // must come from another place on the wheel, and without the marks both would give the first
    // match.
    std::vector<bool> used(wheel->letterUIs.size(), false);
    for (char c : first) {
        for (size_t i = 0; i < wheel->letterUIs.size(); ++i) {
            auto* l = wheel->letterUIs[i].Get();
            if (used[i] || !l || l->letterText->text != std::string(1, c)) continue;
            used[i] = true;
            points.push_back(l->gameObject()->rectTransform()->WorldRect().center());
            break;
        }
    }
    // A letter missing from the wheel adds no point, which would make the drag spell a shorter
    // word.
    ASSERT_EQ(points.size(), first.size());
    Pointer(InputEvent::Type::PointerDown, points[0]);
    // Four moves lead from one letter to the next, at a quarter, half and three quarters of the
    // way and on the centre itself. A word of five letters takes 16 moves between the press and
    // the release.
    for (size_t i = 1; i < points.size(); ++i)
        for (int k = 1; k <= 4; ++k)
            Pointer(InputEvent::Type::PointerMove, Vector2::Lerp(points[i - 1], points[i], k / 4.0f));
    Pointer(InputEvent::Type::PointerUp, points.back());
    // Compared as a whole list, so the drag must have found this word and nothing else.
    EXPECT_EQ(Record().foundWords, (std::vector<std::string>{first}));

    Type(second);
    Key("Return");
    ASSERT_GE(Record().foundWords.size(), 2u);
    EXPECT_EQ(Record().foundWords[1], second);
    // The rest of the board, typed too.
    for (size_t i = 2; i < level.Words().size(); ++i) {
        Type(level.Words()[i].Word);
        Key("Return");
    }
    // 45 frames are 0.75 s, enough for the level-complete popup, which waits about half a second
    // after the last word.
    Step(45);
    auto* popup = PopupManager::Instance()->GetPopup("level_complete");
    ASSERT_TRUE(popup->isShowing);
    auto* sounds = Quarnell::SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    // Other sounds may be playing at the same time, so one match among them is enough.
    EXPECT_TRUE(std::any_of(sounds->playingAudioSources.begin(), sounds->playingAudioSources.end(),
                            [](const Quarnell::PlayingSound& p) { return p.soundInfo.id == "clear"; }))
        << "the popup plays the clear sound";
    EXPECT_EQ(KeysShown(), std::vector<std::string>{}) << "the popup's lines";
    EXPECT_EQ(Mivaro::UserData::Instance().stage.current_stage_index, 1);
    EXPECT_GT(Controller()->Coins(), 0);

    // The position is on disk before Next is pressed.
    auto saved = Mivaro::UserData::ReadSaveFile(Mivaro::UserData::SavePath());
    // Read back from the file and not from UserData in memory, which would hold the new index even
    // if nothing had been written. It is an ASSERT because the record is dereferenced next.
    ASSERT_EQ(saved.status, Mivaro::UserData::ReadResult::Status::Ok) << saved.error;
    EXPECT_EQ(saved.record->stage.current_stage_index, 1);

    Step(30);
    Click("NextButton");
    Step(30);
    EXPECT_FALSE(popup->isShowing);
    // The level started by Next has the index that was saved above, so quitting at the popup would
    // lose no progress.
    EXPECT_EQ(Controller()->CurrentActiveLevel()->levelIndex, 1);
    EXPECT_EQ(Screen(), "game");
}

TEST_F(HomeSceneTest, TheExtraWordsButtonListsTheLevelsExtraWords) {
    using nlohmann::json;
    // A level of the first task with a word of the word list that is not on its board.
    auto text = Resources::LoadText("Words/words");
    ASSERT_TRUE(text.has_value());
    std::set<std::string> list;
    std::istringstream lines(*text);
    for (std::string w; std::getline(lines, w);) list.insert(w);
    const auto& task = *Pelloran::StageCache::GetOrLoad(1)[0].task;
    // Stays -1 until a level fits, so it tells "none found" apart from stage 0.
    int stage = -1;
    std::string extra;
    for (size_t i = 0; i < task.LevelDatas.size() && extra.empty(); ++i) {
        std::string letters = task.LevelDatas[i]->Letters();
        // next_permutation goes through every arrangement only from the sorted one onward; from
        // the wheel's own order it would skip all that sort before it.
        std::sort(letters.begin(), letters.end());
        do {  // the words of all the wheel's letters
            std::string lower = letters;
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            // The word list is searched in lower case and the board with the letters as the level
            // spells them. A word counts as extra when the first has it and the second does not.
            if (list.count(lower) && !task.LevelDatas[i]->GetLevelWordData(letters)) {
                extra = letters;
                stage = int(i);
            }
        } while (extra.empty() && std::next_permutation(letters.begin(), letters.end()));
    }
    ASSERT_GE(stage, 0) << "no level of the first task has an extra word of all its letters";
    // Set before Play is pressed, so that the current task opens at the level found above and not
    // at the first one.
    Mivaro::UserData::Instance().stage.current_stage_index = stage;
    Click("PlayButton");
    Step(30);
    Click("TaskRow");  // the current task, first in the list
    Step(30);
    ASSERT_EQ(Controller()->CurrentActiveLevel()->levelIndex, stage);
    // The word list comes in while frames run, so the test waits for it up to 300 frames, or 5 s.
    // Until it is there, a typed word cannot be looked up as an extra one.
    for (int i = 0; i < 300 && !Controller()->wordList().allWords(); ++i) Step();
    ASSERT_TRUE(Controller()->wordList().allWords().has_value());

    auto listShown = [] { return State()["extraWordsList"]; };
    EXPECT_TRUE(listShown().is_null()) << "closed";
    Click("ExtraWordsButton");
    Step(30);
    json shown = listShown();
    ASSERT_TRUE(shown.is_object());
    // With nothing found the list shows its message and no count; after the first extra word it is
    // the other way round.
    EXPECT_EQ(shown["words"], json::array());
    EXPECT_EQ(shown["rows"], json::array());
    EXPECT_EQ(shown["empty"], Mivaro::StringManager::Find("ui_extra_words_empty"));
    EXPECT_TRUE(shown["count"].is_null());
    Key("Escape");  // the back key closes it and leaves the game screen
    Step(30);
    EXPECT_TRUE(listShown().is_null());
    EXPECT_EQ(Screen(), "game");

    Type(extra);
    Key("Return");
    Step(5);
    ASSERT_EQ(Record().extraWords, 1) << extra;
    Click("ExtraWordsButton");
    Step(30);
    shown = listShown();
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["words"], json::array({extra}));
    ASSERT_EQ(shown["rows"].size(), 1u);
    EXPECT_EQ(shown["rows"][0]["word"], extra);
    EXPECT_TRUE(shown["empty"].is_null());
    // The count is a whole line of text, so only its digit is looked for.
    EXPECT_NE(shown["count"].get<std::string>().find('1'), std::string::npos) << shown["count"];
    // A tapped word opens its definition card over the list; the back key closes the card first.
    const Vector2 row{float(shown["rows"][0]["x"].get<int>()), UISystem::CanvasSize().y - float(shown["rows"][0]["y"].get<int>())};
    // A press and a release on the same spot make a tap. The reported y was turned back to count
    // from the bottom, as Pointer() expects canvas coordinates.
    Pointer(InputEvent::Type::PointerDown, row);
    Pointer(InputEvent::Type::PointerUp, row);
    Step(30);
    json state = State();
    ASSERT_TRUE(state["definitionCard"].is_object()) << state["popups"];
    EXPECT_EQ(state["definitionCard"]["word"], extra);
    // The list comes first and the card over it last; the next Escape takes away the card alone.
    EXPECT_EQ(state["popups"], json::array({"extra_words", "definition_card"}));
    Key("Escape");
    Step(30);
    EXPECT_TRUE(State()["definitionCard"].is_null());
    EXPECT_TRUE(listShown().is_object()) << "the list stays open under the card";
    Click("CloseButton");
    Step(30);
    EXPECT_TRUE(listShown().is_null());
    EXPECT_EQ(State()["popups"], json::array());
}

TEST_F(HomeSceneTest, EachPlacePlaysItsOwnPieceOneAtATime) {
    // What the headless device sounds now, by clip name.
    auto sounding = [] {
        std::vector<std::string> out;
        // Paused voices and those at volume 0 are left out, so a piece that has faded to silence
        // does not count as sounding. The cast is to a reference and throws if the device is not
        // the headless one.
        for (auto& v : dynamic_cast<Engine::HeadlessAudioDevice&>(Engine::Audio::Device()).ActiveVoices())
            if (v.clock.pausedAt < 0 && v.volume > 0) out.push_back(v.clipName);
        return out;
    };
    using List = std::vector<std::string>;
    // The whole list is compared, so a second piece sounding at the same time fails the test just
    // as a wrong one does.
    EXPECT_EQ(sounding(), List{"MainBGM"}) << "home";
    Click("PlayButton");
    Step(30);
    ASSERT_EQ(Screen(), "pack");
    EXPECT_EQ(sounding(), List{"MainBGM"}) << "the menus keep the home piece going";
    Click("TaskRow");
    Step(30);
    ASSERT_EQ(Screen(), "game");
    EXPECT_EQ(sounding(), List{"BGM2"}) << "a level";
    // Two steps back, from the level to the task list and on to the home screen, before the music
    // is checked again.
    Key("Escape");
    Key("Escape");
    Step(30);
    ASSERT_EQ(Screen(), "main");
    EXPECT_EQ(sounding(), List{"MainBGM"});
    Click("DailyButton");
    Step(40);
    ASSERT_EQ(Screen(), "game");
    EXPECT_EQ(sounding(), List{"BGM4"}) << "the daily puzzle";

    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(Mivaro::SceneName::ISLAND));
    Step(5);
    EXPECT_EQ(sounding(), List{"BGM3"}) << "the island";
}

TEST_F(HomeSceneTest, TheLargestSavedStageIndexShowsAsItsNumber) {
    // A save written by hand may hold the largest index: the stage's number is one more, shown
    // as it is, on the home screen and on the game screen's caption.
    Mivaro::UserData::Instance().stage.current_stage_index = 2147483647;
    // The scene is loaded again so that its texts are built from the changed index. 2147483647 is
    // the largest 32-bit int, and adding one within that type would overflow; the number shown has
    // to be 2147483648.
    ASSERT_TRUE(SceneManager::LoadSceneNow(Content::StartScene()));
    Step(5);
    std::string shown;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (g->name == "TaskName")
            if (auto* t = g->GetComponent<Text>()) shown = t->text;
        for (auto& c : g->transform()->children()) walk(c.get());
    };
    // The search starts at the main screen, so an object of the same name on another screen cannot
    // supply the text. If none is found, shown stays empty and the next check stops the test.
    walk(ScreenManager::Instance()->GetScreen("main")->gameObject());
    ASSERT_FALSE(shown.empty()) << "the home screen shows the position";
    EXPECT_NE(shown.find("2147483648"), std::string::npos) << shown;
    // Needed beside the check above, because "2147483648" is also found inside "-2147483648": a
    // number that wrapped round to negative would pass that one alone.
    EXPECT_EQ(shown.find("-2147483648"), std::string::npos) << shown;
}
