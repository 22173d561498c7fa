/*
 * Builds the puzzle screen and reports the running game as JSON. BuildGameScreen lays out the bar,
 * board, strip, wheel and side buttons, creates the game controller, then hands it those parts and
 * callbacks for sound, popups and screen changes. Two small components keep the coin label and the
 * level caption in step with the player's data and the active level. DescribeGameState reads the
 * same controller, the managers and the saved data back into one JSON object. The screen should be
 * built under an inactive root, because component fields are set after the components are added.
 */
#include "content/GameScreen.h"

#include <nlohmann/json.hpp>

#include "audio/ButtonSound.h"
#include "audio/SoundManager.h"
#include "content/AudioPrefabs.h"
#include "content/UIFactory.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Observable.h"
#include "engine/Scene.h"
#include "engine/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/CoinController.h"
#include "puzzle_ui/LetterUI.h"
#include "puzzle_ui/WordBoardGrid.h"
#include "puzzle_ui/WordBoardList.h"
#include "puzzle_ui/LetterWheel.h"
#include "puzzle_ui/SelectedLetters.h"
#include "screens/PopupManager.h"
#include "screens/ScreenBackButton.h"
#include "screens/ScreenManager.h"

namespace Content {

using namespace Engine;

namespace {

// Height of the top bar; the board area is offset by the same value plus a gap of 20, so changing
// it moves both.
constexpr float TOP_BAR = 140;

// Shows the coin balance and follows it.
class CoinBalance : public Component {
public:
    Ref<Text> text;

protected:
    // Copies the text reference once, so the field must be set before this hook runs. The callback
    // holds that copy, not the component, and checks it on every change, so a destroyed label is
    // skipped.
    void Awake() override {
        Ref<Text> t = text;
        _sub = Mivaro::UserData::Instance().currency.reactive_virtual_currency->Subscribe([t](const int& v) {
            if (auto* x = t.Get()) x->text = std::to_string(v);
        });
    }
    // Ends the subscription with the component; the player's data is a singleton that this screen
    // does not own.
    void OnDestroy() override { _sub.Dispose(); }

private:
    Subscription _sub;
};

// What the menu controller does for the game screen until the menus exist: the caption.
class GameScreenUI : public Pelloran::UIControllerView {
public:
    Ref<Text> caption;
    void OnNewLevelStarted() override { UpdateUI(); }
    // Leaves the caption as it was when there is no controller, label or active level. levelIndex
    // counts from 0, so index 2 in a category of 10 files reads "ステージ 3 / 10". The area comes from
    // the saved position, the task from the level's own category index.
    void UpdateUI() override {
        auto* gc = Pelloran::GameController::Instance();
        auto* t = caption.Get();
        if (!gc || !t || !gc->CurrentActiveLevel()) return;
        const auto& level = *gc->CurrentActiveLevel();
        const int area = Mivaro::UserData::Instance().stage.current_area_id;
        t->text = Mivaro::StringManager::GetTaskName(area, level.levelData->CategoryIndex) + "\nステージ " +
                  std::to_string(level.levelIndex + 1) + " / " + std::to_string(level.categoryInfo->levelFiles.size());
    }
};

// A round button with a symbol, a caption under it and, optionally, a price tag.
Button* SideButton(const std::string& name, Transform* parent, Vector2 position, const std::string& symbol,
                   const std::string& caption, int price, Text** valueText = nullptr) {
    Button* b = UI::Button(name, parent, {0, 0}, position, {130, 130}, symbol, Color::White(), Palette::Ink(), 64);
    b->gameObject()->AddComponent<Quarnell::ButtonSound>()->soundId = BUTTON_CLICK_SOUND;
    Transform* t = b->transform();
    UI::Label(UI::Node("Caption", t, {0.5f, 0}, {0.5f, 0}, {0, -30}, {200, 50}), caption, 34, Color::White());
    // A negative price means no price, while 0 still shows a tag. Asking for valueText also makes
    // a tag: without a price it starts at "0" and works as a counter, narrower and in the accent
    // colour. If both are given, the tag shows the price.
    if (price >= 0 || valueText) {
        GameObject* tag = UI::Node("Tag", t, {1, 1}, {1, 1}, {-4, -4}, {price >= 0 ? 86.0f : 64.0f, 52});
        Image* pill = UI::Panel(tag, 26, price >= 0 ? Palette::Gold() : Palette::Accent());
        pill->shadow.enabled = false;
        Text* v = UI::Label(UI::Fill("Value", tag->transform()), price >= 0 ? std::to_string(price) : "0", 34,
                            Color::White());
        // Hands the label to the caller, who can then update the number; without a tag the
        // caller's pointer stays untouched.
        if (valueText) *valueText = v;
    }
    return b;
}

// Flips y between an origin at the bottom and one at the top: on a canvas 1920 high, y 430 becomes
// 1490. x stays the same.
Vector2 ToReference(Vector2 canvas) { return {canvas.x, UISystem::CanvasSize().y - canvas.y}; }

// Walks the tree depth first and adds the names of buttons a player could press now. An inactive
// object ends its whole branch. A button that is disabled, almost transparent (inherited alpha
// 0.01 or less) or in a group that does not block raycasts is left out, but its children are still
// visited. Names are not made unique, so two buttons with one name appear twice.
void CollectButtons(GameObject* g, nlohmann::json& out) {
    if (!g->activeInHierarchy()) return;
    if (auto* b = g->GetComponent<Button>())
        if (b->IsInteractable() && CanvasGroup::InheritedAlpha(g) > 0.01f && CanvasGroup::InheritedBlocksRaycasts(g))
            out.push_back(g->name);
    for (auto& c : g->transform()->children()) CollectButtons(c.get(), out);
}

}  // namespace

// The order matters: the controller must exist before the hint buttons, which read their prices
// from it, and the board, wheel, strip and extra words must exist before they are assigned to it
// at the end.
void BuildGameScreen(Quarnell::Screen* screen, Transform* sceneRoot) {
    Transform* t = screen->transform();

    // Top bar: back, caption, coins.
    GameObject* bar = UI::Node("TopBar", t, {0, 1}, {1, 1}, {0, 0}, {0, TOP_BAR}, {0.5f, 1});
    Button* back = UI::Button("BackButton", bar->transform(), {0, 0.5f}, {90, 0}, {120, 120}, "←", Color::White(),
                              Palette::Ink(), 80);
    back->gameObject()->AddComponent<Quarnell::ButtonSound>()->soundId = BUTTON_CLICK_SOUND;
    back->gameObject()->AddComponent<Quarnell::ScreenBackButton>()->fadeDuration = 0.3f;
    Text* caption = UI::Label(UI::Node("LevelCaption", bar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, 0}, {620, 120}),
                              "", 40, Color::White());
    GameObject* coins = UI::Node("Coins", bar->transform(), {1, 0.5f}, {1, 0.5f}, {-130, 0}, {210, 84});
    UI::Panel(coins, 42, Color(1, 1, 1, 0.9f))->shadow.enabled = false;
    GameObject* coinIcon = UI::Node("Icon", coins->transform(), {0, 0.5f}, {0, 0.5f}, {42, 0}, {60, 60});
    Image* coin = coinIcon->AddComponent<Image>();
    coin->shape = Image::Shape::Circle;
    coin->color = Palette::Gold();
    coin->outline.enabled = true;
    coin->outline.color = Palette::GoldRim();
    coin->outline.width = 6;
    Text* coinText = UI::Label(UI::Node("Value", coins->transform(), {0, 0}, {1, 1}, {36, 0}, {-80, 0}), "0", 44,
                               Palette::Ink());
    // Added before its text is set, which works only while the root is inactive and Awake has not
    // run yet.
    auto* balance = coins->AddComponent<CoinBalance>();
    balance->text = coinText;

    // The board fills the upper 45 % below the bar.
    GameObject* boardArea =
        UI::Node("BoardArea", t, {0, 1}, {1, 1}, {0, -TOP_BAR - 20}, {-80, 1920 * 0.45f - 20}, {0.5f, 1});

    // Strip above the wheel, the wheel in the lower part.
    GameObject* stripArea = UI::Node("StripArea", t, {0.5f, 0}, {0.5f, 0}, {0, 875}, {900, 120});
    Pelloran::SelectedLetters* strip = Pelloran::BuildSelectedLetters(stripArea->transform());
    GameObject* wheelArea = UI::Node("WheelArea", t, {0.5f, 0}, {0.5f, 0}, {0, 430}, {760, 760});
    Pelloran::LetterWheel* wheel = Pelloran::BuildLetterWheel(wheelArea->transform());

    // Beside the wheel: shuffle and the extra words on the left, the three hints on the right.
    Button* shuffle = SideButton("ShuffleButton", t, {95, 660}, "⇄", "シャッフル", -1);
    // The listener keeps a reference that can be checked, not the raw pointer, so a press after
    // the wheel is gone does nothing.
    Ref<Pelloran::LetterWheel> wheelRef(wheel);
    shuffle->onClick.AddListener(shuffle, [wheelRef] {
        if (auto* w = wheelRef.Get()) w->Scramble();
    });
    // Filled in by SideButton through the last argument. The price is -1, so it is this pointer
    // that makes the tag appear, as a counter starting at "0".
    Text* extraCount = nullptr;
    Button* extraButton = SideButton("ExtraWordsButton", t, {95, 220}, "★", "ボーナス", -1, &extraCount);
    auto* extra = extraButton->gameObject()->AddComponent<Pelloran::ExtraWords>();
    extra->extraWordsText = extraCount;

    // Placed under the scene root and not under the screen, so its active state does not depend on
    // the screen's. The home screen's Play button calls StartLevel on it before showing this
    // screen.
    GameObject* controllerObject = GameObject::Create("GameController", sceneRoot);
    auto* gc = controllerObject->AddComponent<Pelloran::GameController>();
    // The three prices are read once, while building; changing a cost on the controller later does
    // not change the tag.
    SideButton("HintButton", t, {985, 700}, "？", "ヒント", gc->coinCostPerHint);
    SideButton("MultiHintButton", t, {985, 460}, "？？", "5文字", gc->coinCostPerMultiHint);
    SideButton("TargetHintButton", t, {985, 220}, "◎", "ねらう", gc->coinCostPerTargetHint);

    auto* ui = screen->gameObject()->AddComponent<GameScreenUI>();
    ui->caption = caption;

    // Both board kinds are built in the same area and both are given to the controller, since a
    // level can be of the grid or the list type.
    Pelloran::WordBoardGrid* grid = Pelloran::BuildWordBoardGrid(boardArea->transform());
    Pelloran::WordBoardList* list = Pelloran::BuildWordBoardList(boardArea->transform());
    // Coins fly over everything to the balance in the top bar.
    Pelloran::CoinController* coinFly = Pelloran::BuildCoinController(t);
    // The target is the icon and not the whole coin box, so the coins end on the symbol beside the
    // number.
    coinFly->animateTo = coinIcon->rectTransform();
    gc->wordBoardGrid = grid;
    gc->wordBoardList = list;

    gc->letterWheel = wheel;
    gc->selectedLetters = strip;
    gc->extraWords = extra;
    gc->uiController = ui;
    // These callbacks look up their manager on each call instead of keeping a pointer, so they can
    // be set before the managers wake. With no manager the call does nothing; for showPopup that
    // means closed is not called either.
    gc->playSound = [](const std::string& id) {
        if (auto* m = Quarnell::SoundManager::Instance()) m->Play(id);
    };
    gc->showPopup = [](const std::string& id, std::vector<std::any> data,
                       Action<bool, const std::vector<std::any>&> closed) {
        if (auto* p = Quarnell::PopupManager::Instance()) p->Show(id, data, std::move(closed));
    };
    gc->screenBack = [] {
        if (auto* m = Quarnell::ScreenManager::Instance()) m->Back();
    };
    gc->screenHome = [] {
        if (auto* m = Quarnell::ScreenManager::Instance()) m->Home();
    };
}

std::string DescribeGameState() {
    using nlohmann::json;
    json j;
    auto* screens = Quarnell::ScreenManager::Instance();
    j["screen"] = screens ? screens->CurrentScreenId() : "";
    // Active popups carry no id here, so each one is matched by pointer against the registered
    // infos to find its popupId. The check for an empty reference comes first, because otherwise a
    // destroyed popup would match an info whose popup is gone too.
    json popups = json::array();
    if (auto* pm = Quarnell::PopupManager::Instance())
        for (auto& r : pm->activePopups)
            for (auto& info : pm->popupInfos)
                if (r.Get() && info.popup.Get() == r.Get()) popups.push_back(info.popupId);
    j["popups"] = popups;
    json buttons = json::array();
    if (Scene* s = SceneManager::GetActiveScene())
        for (auto& root : s->roots()) CollectButtons(root.get(), buttons);
    j["buttons"] = buttons;

    const auto& user = Mivaro::UserData::Instance();
    j["coins"] = user.currency.virtual_currency;
    j["position"] = {{"area", user.stage.current_area_id},
                     {"task", user.stage.current_task},
                     {"stage", user.stage.current_stage_index}};
    // Defaults for the time without an active level, so readers find these keys in either case.
    j["level"] = nullptr;
    j["extraWords"] = 0;
    j["wheel"] = json::array();
    auto* gc = Pelloran::GameController::Instance();
    // The active level must have both its data and its save record, as both are dereferenced
    // without a check.
    if (gc && gc->CurrentActiveLevel()) {
        const auto& level = *gc->CurrentActiveLevel();
        const auto& data = *level.levelData;
        const auto& record = *level.levelSaveData;
        json lv;
        lv["id"] = data.Id();
        lv["type"] = data.LevelType() == Pelloran::LevelType::Grid ? "Grid" : "List";
        lv["letters"] = data.Letters();
        // Counts from 0, unlike the caption on screen, which adds 1.
        lv["index"] = level.levelIndex;
        lv["found"] = record.foundWords;
        json words = json::array();
        for (const auto& w : data.Words()) words.push_back(w.Word);
        lv["words"] = words;
        json cells = json::array();
        // In a grid, positions without a cell are skipped, but row and col keep their place in the
        // full grid, so gaps stay visible. A hidden cell gets an empty letter, so the output does
        // not give the answer away there.
        if (data.LevelType() == Pelloran::LevelType::Grid) {
            for (size_t r = 0; r < record.characterGrid.size(); ++r)
                for (size_t c = 0; c < record.characterGrid[r].size(); ++c) {
                    char16_t ch = record.characterGrid[r][c];
                    if (ch == Pelloran::LevelSaveData::NO_CELL) continue;
                    bool shown = ch != Pelloran::LevelSaveData::HIDDEN_CELL;
                    cells.push_back({{"row", r}, {"col", c}, {"state", shown ? "shown" : "hidden"},
                                     {"letter", shown ? Engine::Utf8::Encode(ch) : ""}});
                }
        } else {
            const auto& found = record.foundWords;
            for (size_t r = 0; r < data.Words().size(); ++r) {
                const auto& w = data.Words()[r];
                // A found word shows all its cells. Otherwise a cell counts as hinted only if the
                // word has a hint list that reaches this column and is set there: with hints
                // {true, false} on a word of 5, column 0 is "hinted" and columns 1 to 4 are
                // "hidden".
                bool wordFound = std::find(found.begin(), found.end(), w.Word) != found.end();
                auto hints = record.hintIndicesUsed.find(w.Word);
                for (size_t c = 0; c < w.Word.size(); ++c) {
                    bool hinted = hints != record.hintIndicesUsed.end() && c < hints->second.size() && hints->second[c];
                    bool shown = wordFound || hinted;
                    cells.push_back({{"row", r}, {"col", c},
                                     {"state", wordFound ? "shown" : (hinted ? "hinted" : "hidden")},
                                     {"letter", shown ? std::string(1, w.Word[c]) : ""}});
                }
            }
        }
        // When the controller has a board for this level, the board's own state replaces the cells
        // worked out above. The last argument turns exceptions off, so malformed text gives a
        // discarded value instead of throwing.
        if (auto* board = gc->BoardFor(data)) cells = json::parse(board->StateJson(), nullptr, false);
        lv["cells"] = cells;
        // A level counts as complete when the controller returns no save record for its id.
        lv["complete"] = gc->GetLevelSaveData(data.Id()) == nullptr;
        j["level"] = lv;
        j["extraWords"] = record.extraWords;
    }
    // Looked up apart from the level, so letters are reported even when none is active. Destroyed
    // letters are skipped, and centres are rounded to whole units with y measured from the top.
    if (auto* wheel = FindObjectOfType<Pelloran::LetterWheel>()) {
        json letters = json::array();
        for (auto& r : wheel->letterUIs) {
            auto* l = r.Get();
            if (!l) continue;
            Vector2 centre = ToReference(l->gameObject()->rectTransform()->WorldRect().center());
            std::string letter = l->letterText ? l->letterText->text : "";
            letters.push_back({{"letter", letter}, {"x", std::lround(centre.x)}, {"y", std::lround(centre.y)}});
        }
        j["wheel"] = letters;
    }
    return j.dump();
}

}  // namespace Content
