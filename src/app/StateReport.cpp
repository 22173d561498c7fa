#include "app/StateReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "app/MenuState.h"
#include "core/DateUti.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "platform/AdNetwork.h"
#include "dialogs/GlobalUI.h"
#include "engine/Accessibility.h"
#include "engine/Application.h"
#include "engine/ui/FocusGroup.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RootCanvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "island/IslandScene.h"
#include "island/IslandState.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/FirstWordPointer.h"
#include "puzzle_ui/LetterWheel.h"
#include "popups/DefinitionCardPopup.h"
#include "popups/ExtraWordsPopup.h"
#include "popups/HelpPopup.h"
#include "popups/LevelCompletePopup.h"
#include "popups/RecordPopup.h"
#include "popups/RewardAdGrantedPopup.h"
#include "puzzle_ui/WordBoard.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"

namespace App {

using Engine::Vector2;
using nlohmann::json;

namespace {

// Canvas and reference space differ in the direction of y only.
Vector2 CanvasToReference(Vector2 canvas) { return {canvas.x, Engine::UISystem::CanvasSize().y - canvas.y}; }

// On a canvas 1920 high, a centre at canvas y 1500 is reported as 420 from the top. The object
// must have a rect transform.
Vector2 CentreOf(Engine::GameObject* g) { return CanvasToReference(g->rectTransform()->WorldRect().center()); }

// A button (or an on/off switch) a tap would reach: interactable, not faded out, not shielded
// from touches.
Engine::Selectable* PressableButton(Engine::GameObject* g) {
    // Held as the common base type, so a toggle can stand in when the object has no button.
    Engine::Selectable* b = g->GetComponent<Engine::Button>();
    if (!b) b = g->GetComponent<Engine::Toggle>();
    if (!b || !b->IsInteractable() || Engine::CanvasGroup::InheritedAlpha(g) <= 0.01f ||
        !Engine::CanvasGroup::InheritedBlocksRaycasts(g))
        return nullptr;
    return b;
}

// An inactive object ends the walk for its whole subtree, while a faded one does not, as its
// children are tested themselves. Names are not made unique, and a button covered by a dialog is
// still listed, since Reachable is not asked here.
void CollectButtons(Engine::GameObject* g, json& out) {
    if (!g->activeInHierarchy()) return;
    if (PressableButton(g)) out.push_back(g->name);
    for (auto& c : g->transform()->children()) CollectButtons(c.get(), out);
}

// Ids are found by matching each open popup against the registered ones, and they come out in the
// order of activePopups. The test for null comes first because two empty references would
// otherwise compare equal and report a popup that is not open.
json Popups() {
    json popups = json::array();
    if (auto* pm = Quarnell::PopupManager::Instance())
        for (auto& r : pm->activePopups)
            for (auto& info : pm->popupInfos)
                if (r.Get() && info.popup.Get() == r.Get()) popups.push_back(info.popupId);
    return popups;
}

// The player's record, and the record popup's rows as they show while it is open.
json Record(const Pelloran::GameController* gc) {
    using Pelloran::PlayerRecord;
    const Pelloran::RecordSummary s = gc ? gc->Record() : Pelloran::RecordSummary{};
    const PlayerRecord& r = s.record;
    json record = {{"levelsCleared", r.LevelsClearedCount()},
                   {"wordsFound", r.WordsFoundCount()},
                   {"extraWordsFound", r.ExtraWordsFoundCount()},
                   {"hints",
                    {{"video", r.HintsUsedCount(PlayerRecord::Hint::Video)},
                     {"multi", r.HintsUsedCount(PlayerRecord::Hint::Multi)},
                     {"target", r.HintsUsedCount(PlayerRecord::Hint::Target)}}},
                   {"coinsEarned", r.CoinsEarned()},
                   {"coinsSpent", r.CoinsSpent()},
                   {"daysPlayed", r.DaysPlayedCount()}};
    json rows = nullptr;
    if (auto* popup = Engine::FindObjectOfType<Pelloran::RecordPopup>(); popup && popup->gameObject()->activeInHierarchy()) {
        rows = json::array();
        for (int i = 0; i < Pelloran::RecordPopup::ROW_COUNT; ++i) {
            const auto row = Pelloran::RecordPopup::Row(i);
            rows.push_back({{"label", Mivaro::StringManager::Find(Pelloran::RecordPopup::LabelKey(row))}, {"value", popup->Value(row)}});
        }
    }
    record["popupRows"] = rows;
    return record;
}

// Without a host the list is empty, not null, so a reader can always count it.
json Dialogs() {
    json dialogs = json::array();
    if (auto* host = Mivaro::RootCanvas::Instance())
        for (auto& r : host->Dialogs())
            if (Mivaro::RootCanvasDialog* d = r.Get())
                dialogs.push_back({{"kind", d->Kind()},
                                   {"title", d->TitleText()},
                                   {"body", d->BodyText()},
                                   {"buttons", d->ButtonNames()}});
    return dialogs;
}

// "#RRGGBB" of a colour, to compare with the task files' colours.
std::string HexOf(Engine::Color c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Seven characters and the closing zero fill the buffer exactly; the clamp above is what keeps
    // each channel to two digits. A channel of 0.2 gives 51 and prints as 33.
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

// The text of a label that shows, else null.
json ShownText(const Engine::Ref<Engine::Text>& ref) {
    // Only the active state counts here, not the alpha, so a label that is fading still reports
    // its text.
    Engine::Text* t = ref.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) return nullptr;
    return t->text;
}

// The same test as ShownText for parts without text, such as icons: an empty reference counts as
// not shown.
template <class T>
bool Shown(const Engine::Ref<T>& ref) {
    T* c = ref.Get();
    return c && c->gameObject()->activeInHierarchy();
}

// The popup "level_complete" while it is open: its lines, the progress bar and what still shows.
json LevelComplete() {
    auto* pm = Quarnell::PopupManager::Instance();
    auto* popup = pm ? dynamic_cast<Pelloran::LevelCompletePopup*>(pm->GetPopup(Mivaro::PopupId::LevelComplete)) : nullptr;
    if (!popup || !popup->isShowing) return nullptr;
    json j;
    j["area"] = ShownText(popup->packNameText);
    j["title"] = ShownText(popup->levelText);
    j["category"] = ShownText(popup->categoryText);
    j["extraWords"] = ShownText(popup->extraWordsText);
    j["points"] = ShownText(popup->gamePointsText);
    j["next"] = ShownText(popup->nextLevelButtonText);
    const Engine::Slider* slider = popup->categoryProgressSlider.Get();
    j["slider"] = slider ? json(std::round(double(slider->value()) * 10000.0) / 10000.0) : json(nullptr);
    const Engine::Image* bar = popup->categoryProgressBar.Get();
    j["barColor"] = bar ? json(HexOf(bar->color)) : json(nullptr);
    j["prizeCoin"] = Shown(popup->categoryCoinPrizeIcon);
    j["extraWordsCoin"] = Shown(popup->extraWordsCoinMarker);
    j["animating"] = popup->Animating();
    return j;
}

// The popup "extra_words" while it is open: its count line, the empty-state line, and each word's
// row where a tap reaches it.
json ExtraWordsList() {
    auto* pm = Quarnell::PopupManager::Instance();
    auto* popup = pm ? dynamic_cast<Pelloran::ExtraWordsPopup*>(pm->GetPopup(Mivaro::PopupId::ExtraWords)) : nullptr;
    if (!popup || !popup->isShowing) return nullptr;
    json rows = json::array();
    for (Engine::GameObject* row : popup->Rows()) {
        const auto* text = row->GetComponentInChildren<Engine::Text>();
        const Vector2 at = CentreOf(row);
        rows.push_back({{"word", text ? text->text : ""}, {"x", std::lround(at.x)}, {"y", std::lround(at.y)}});
    }
    const Engine::GameObject* empty = popup->emptyState.Get();
    const auto* emptyText = empty && empty->activeInHierarchy() ? empty->GetComponentInChildren<Engine::Text>() : nullptr;
    return {{"words", popup->Words()}, {"rows", rows}, {"count", ShownText(popup->countText)},
            {"empty", emptyText ? json(emptyText->text) : json(nullptr)}};
}

json RewardGranted() {
    auto* pm = Quarnell::PopupManager::Instance();
    auto* popup = pm ? dynamic_cast<Pelloran::RewardAdGrantedPopup*>(pm->GetPopup(Mivaro::PopupId::RewardAdGranted)) : nullptr;
    if (!popup || !popup->isShowing) return nullptr;
    return {{"coins", ShownText(popup->coinsRewardedText)}, {"coin", Shown(popup->coinMarker)}};
}

// The how-to-play popup while it is open: its page (from 0), the pages, the page's title.
json Help() {
    auto* pm = Quarnell::PopupManager::Instance();
    auto* popup = pm ? pm->Get<Pelloran::HelpPopup>(Mivaro::PopupId::Help) : nullptr;
    if (!popup || !popup->isShowing) return nullptr;
    const Engine::Text* title = popup->titleText.Get();
    return {{"page", popup->CurrentPage()}, {"pages", popup->PageCount()}, {"title", title ? json(title->text) : json(nullptr)}};
}

// The popup "definition_card" while it is open: the word, its Japanese meaning and its senses as
// shown, or the unknown line.
json DefinitionCard() {
    auto* pm = Quarnell::PopupManager::Instance();
    auto* popup = pm ? dynamic_cast<Pelloran::DefinitionCardPopup*>(pm->GetPopup(Mivaro::PopupId::DefinitionCard)) : nullptr;
    if (!popup || !popup->isShowing) return nullptr;
    json senses = json::array();
    for (size_t i = 0; i < popup->Senses().size(); ++i) {
        const auto& s = popup->Senses()[i];
        json line = {{"pos", Pelloran::PartOfSpeechName(s.pos)}, {"lemma", s.lemma}, {"definition", s.definition}};
        line["part"] = i < popup->partTexts.size() ? ShownText(popup->partTexts[i]) : json(nullptr);
        line["text"] = i < popup->definitionTexts.size() ? ShownText(popup->definitionTexts[i]) : json(nullptr);
        senses.push_back(line);
    }
    return {{"word", popup->Word()},
            {"title", ShownText(popup->wordText)},
            {"japanese", popup->Japanese().empty() ? json(nullptr) : json(popup->Japanese())},
            {"japaneseText", ShownText(popup->japaneseText)},
            {"senses", senses},
            {"unknown", ShownText(popup->unknownText)}};
}

// The keyboard focus of the window on top (a dialog over a popup over the current screen, or the
// island scene), or nullptr.
Engine::FocusGroup* TopFocus() {
    Engine::FocusGroup* focus = nullptr;
    if (auto* host = Mivaro::RootCanvas::Instance(); host && host->TopCanvas())
        focus = host->TopCanvas()->Focus();
    else if (auto* pm = Quarnell::PopupManager::Instance(); pm && pm->TopPopup())
        focus = pm->TopPopup()->Focus();
    else if (auto* sm = Quarnell::ScreenManager::Instance())
        focus = sm->CurrentFocus();
    else if (auto* island = Mivaro::IslandScene::Instance())
        focus = island->Focus();
    return focus;
}

// Its focused button and whether its ring shows; null with no window.
json Focus() {
    Engine::FocusGroup* focus = TopFocus();
    if (!focus) return nullptr;
    Engine::Selectable* b = focus->Focused();
    return {{"button", b ? json(b->gameObject()->name) : json(nullptr)}, {"ring", focus->RingShown()}};
}

// A pressable button that a tap at its centre reaches (nothing drawn over it takes the tap).
bool Reachable(Engine::GameObject* g) {
    // The hit is often a label or image inside the button, so a descendant counts as well. A hit
    // on anything else means something covers the centre.
    Engine::GameObject* hit = Engine::EventSystem::Get().Raycast(g->rectTransform()->WorldRect().center());
    return hit && (hit == g || hit->transform()->IsChildOf(g->transform()));
}

// Whether a hint revealed the letter of the board cell (grid: board row and column; list: word
// index and letter index), read from the level's progress record.
bool HintRevealed(const Pelloran::LevelData& data, const Pelloran::LevelSaveData& record, int row, int col) {
    // A word with no entry has had no hint. The index is checked against the stored flags because
    // it is derived from a board position and the list may be shorter than the word.
    auto flagged = [&](const Pelloran::WordData& w, int i) {
        auto it = record.hintIndicesUsed.find(w.Word);
        return it != record.hintIndicesUsed.end() && i >= 0 && i < int(it->second.size()) && it->second[size_t(i)];
    };
    const auto& words = data.Words();
    // In a list level the row picks the word and the column is already the letter index.
    if (data.LevelType() == Pelloran::LevelType::List)
        return row >= 0 && row < int(words.size()) && flagged(words[size_t(row)], col);
    // Crossing words share a cell, and the hint is recorded under one word, so the search goes on
    // until some word has the flag. The letter index is the distance from the word's start: a
    // vertical word starting in row 2 has its letter 3 in row 5.
    for (const auto& w : words)
        if (w.Covers(row, col) && flagged(w, w.IsVerticalOnBoard ? row - w.BoardRowStartIndex : col - w.BoardColStartIndex))
            return true;
    return false;
}

// There must be an active level with both its data and its save record, as all three are
// dereferenced at once; DescribeState checks for the level before calling.
json Level(const Pelloran::GameController& gc) {
    const auto& level = *gc.CurrentActiveLevel();
    const auto& data = *level.levelData;
    const auto& record = *level.levelSaveData;
    json lv;
    lv["id"] = data.Id();
    lv["type"] = data.LevelType() == Pelloran::LevelType::Grid ? "Grid" : "List";
    lv["letters"] = data.Letters();
    lv["index"] = level.levelIndex;
    lv["found"] = record.foundWords;
    json words = json::array();
    for (const auto& w : data.Words()) words.push_back(w.Word);
    lv["words"] = words;
    // The cells as the board shows them.
    json cells = json::array();
    auto* board = gc.BoardFor(data);
    // With exceptions turned off, text that does not parse gives a discarded value instead of
    // throwing, and the array test below then skips it.
    if (board) cells = json::parse(board->StateJson(), nullptr, false);
    // Where a tap reaches each cell, and whether a hint revealed it.
    std::map<std::pair<int, int>, Vector2> centres;
    // Cells are keyed by row and column to join them with the board's JSON. A board of another
    // class leaves the map empty, and its cells simply carry no x and y.
    if (auto* b = dynamic_cast<Pelloran::WordBoard*>(board))
        for (Pelloran::WordBoardCell* cell : b->AllCells()) centres[{cell->Row, cell->Col}] = CentreOf(cell->gameObject());
    if (cells.is_array()) {
        for (json& cell : cells) {
            if (!cell.is_object()) continue;
            const int row = cell.value("row", -1), col = cell.value("col", -1);
            cell["hint"] = HintRevealed(data, record, row, col);
            if (auto it = centres.find({row, col}); it != centres.end()) {
                cell["x"] = std::lround(it->second.x);
                cell["y"] = std::lround(it->second.y);
            }
        }
    }
    lv["cells"] = cells;
    // Complete means that the controller no longer holds save data under this id. The record used
    // above was reached through the active level, so it can still be read then.
    lv["complete"] = gc.GetLevelSaveData(data.Id()) == nullptr;
    return lv;
}

// The ad network: the banner and its ad, the full-screen ad up and the seconds left on it (until
// its close button wakes for an interstitial, until the reward for a video).
json Ads() {
    using Platform::AdNetwork;
    // The banner can be up with no ad in it, so the ad is named only when it is both shown and
    // filled.
    const auto& b = AdNetwork::Banner();
    json banner = {{"shown", b.shown}, {"ad", nullptr}};
    if (b.shown && b.filled) banner["ad"] = AdNetwork::HouseAdId(b.houseAd);
    json overlay = nullptr;
    if (const auto& o = AdNetwork::Overlay()) {
        // Held at zero because the elapsed time can pass the length while the ad is still up: 5.2
        // of 5 seconds gives 0, not -0.2. The value is then rounded to tenths.
        const double left = std::max(0.0, o->length - o->elapsed);
        overlay = {{"kind", o->format == Platform::AdFormat::Rewarded ? "rewarded" : "interstitial"},
                   {"ad", AdNetwork::HouseAdId(o->houseAd)},
                   {"secondsLeft", std::round(left * 10.0) / 10.0},
                   {"closeActive", o->closeActive},
                   {"rewarded", o->rewarded}};
    }
    return {{"mode", Platform::ToString(AdNetwork::Mode())}, {"banner", banner}, {"overlay", overlay}};
}

// The daily puzzle as of today: its date and level, whether it is solved, the streak, and the
// days solved this month (the calendar).
json Daily(const Pelloran::GameController* gc) {
    using Mivaro::DateUti;
    // Read once so that the date, the index and the solved state speak of the same day even when
    // midnight passes during the report.
    const auto today = DateUti::Today();
    const int32_t index = Pelloran::DailyPuzzle::LevelIndexOf(today);
    json daily = {{"date", DateUti::FormatDate(today)}, {"index", index}, {"levelId", Pelloran::DailyPuzzle::LevelId(index)}};
    // The puzzle being played keeps its own date, which may differ from today's.
    daily["playing"] = gc && gc->CurrentDailyDate() ? json(DateUti::FormatDate(*gc->CurrentDailyDate())) : json(nullptr);
    // The record belongs to the controller, so without one the keys from "solved" on are left out,
    // not set to null.
    if (!gc) return daily;
    const auto& record = gc->DailyRecord();
    daily["solved"] = record.IsSolved(today);
    daily["streak"] = record.StreakOn(today);
    daily["best"] = record.BestStreak();
    daily["daysSolved"] = record.DaysSolvedCount();
    // The slash joins the year and month into one calendar month; it is not a division.
    daily["calendar"] = record.DaysSolvedIn(today.year() / today.month());
    return daily;
}

// The ladder: open, the levels solved (the next one to play), the level on screen (from 0) or
// null, and the shipped count (null when its file cannot be read).
json LadderState(const Pelloran::GameController* gc) {
    if (!gc) return nullptr;
    const auto& ladder = gc->LadderRecord();
    const auto info = Pelloran::Ladder::ReadInfo();
    return {{"open", ladder.IsOpen()},
            {"solved", ladder.Solved()},
            {"playing", gc->CurrentLadderLevel() ? json(*gc->CurrentLadderLevel()) : json(nullptr)},
            {"count", info ? json(info->count) : json(nullptr)}};
}

// Letters come in the order the wheel holds them, each with the point to tap or drag through.
// Empty slots are skipped, so a position in this list need not match one in letterUIs.
json WheelLetters() {
    json letters = json::array();
    if (auto* wheel = Engine::FindObjectOfType<Pelloran::LetterWheel>()) {
        for (auto& r : wheel->letterUIs) {
            auto* l = r.Get();
            if (!l) continue;
            const Vector2 centre = CentreOf(l->gameObject());
            letters.push_back({{"letter", l->Letter()}, {"x", std::lround(centre.x)}, {"y", std::lround(centre.y)}});
        }
    }
    return letters;
}

}  // namespace

// Flips y back before the canvas is mapped to the window: on a canvas 1920 high, reference y 420
// becomes canvas y 1500.
Vector2 ReferenceToWindow(Vector2 reference) {
    return Engine::UISystem::CanvasToWindow({reference.x, Engine::UISystem::CanvasSize().y - reference.y});
}

bool FindButtonCentre(const std::string& name, Vector2& centre) {
    // Of the buttons of that name, the one a tap reaches (a dialog's over the scene's), else the first.
    Engine::GameObject* first = nullptr;
    // Returning null keeps the search going, so a covered button is only remembered in first while
    // the search looks for one that a tap reaches.
    Engine::Component* reachable = Engine::FindFirstComponent(
        [&](Engine::GameObject* g) -> Engine::Component* {
            if (g->name != name) return nullptr;
            Engine::Selectable* b = PressableButton(g);
            if (!b) return nullptr;
            if (!first) first = g;
            return Reachable(g) ? b : nullptr;
        },
        false);
    // The fallback may be covered, in which case a tap at its centre lands on whatever lies over
    // it.
    Engine::GameObject* chosen = reachable ? reachable->gameObject() : first;
    if (!chosen) return false;
    centre = CentreOf(chosen);
    return true;
}

// The message boxes are opened without callbacks, so their buttons run nothing further for the
// script. The key is not used for a review.
std::string ShowDialog(const std::string& kind, const std::string& key) {
    auto* host = Mivaro::RootCanvas::Instance();
    if (!host) return "there is no dialog host";
    Mivaro::MessageBox* box = nullptr;
    if (kind == "ok")
        box = host->ShowDialogOkWithKey(key, nullptr);
    else if (kind == "okcancel")
        box = host->ShowDialogOkCancelWithKey(key, nullptr, nullptr);
    else if (kind == "review")
        box = host->ShowReviewConfirm();
    else
        return "no dialog of kind '" + kind + "'";
    return box ? "" : "the " + kind + " dialog could not be made";
}

// The global UI may be missing from a scene, which is reported as a reason instead of being passed
// over in silence.
std::string SetConnecting(bool on) {
    auto* ui = Mivaro::GlobalUI::Instance();
    if (!ui) return "there is no global UI in this scene";
    if (on)
        ui->ShowConnecting();
    else
        ui->HideConnecting();
    return "";
}

// An empty result means the request was made, not that an ad is on screen; the "ads" part of the
// report tells that.
std::string ShowAd(const std::string& kind) {
    auto* ads = Mivaro::AdManager::Existing();
    if (!ads) return "there is no ad manager";
    if (kind == "interstitial") {
        ads->ShowInterstitial();
    } else if (kind == "video") {
        auto* video = ads->VideoAd();
        if (!video) return "the ad manager has no rewarded video";
        video->ShowVideo();
    } else {
        return "no ad of kind '" + kind + "'";
    }
    return "";
}

std::string DescribeState() {
    json j;
    auto* screens = Quarnell::ScreenManager::Instance();
    j["screen"] = screens ? screens->CurrentScreenId() : "";
    j["popups"] = Popups();
    j["levelComplete"] = LevelComplete();
    j["extraWordsList"] = ExtraWordsList();
    j["rewardGranted"] = RewardGranted();
    j["definitionCard"] = DefinitionCard();
    j["help"] = Help();
    // The first level's pointer: whether it shows and the word it traces.
    if (auto* pointer = Engine::FindObjectOfType<Pelloran::FirstWordPointer>())
        j["pointer"] = {{"shown", pointer->Shown()}, {"word", pointer->Word()}};
    else
        j["pointer"] = nullptr;
    j["dialogs"] = Dialogs();
    j["focus"] = Focus();
    json order = json::array();
    if (Engine::FocusGroup* focus = TopFocus())
        for (Engine::Selectable* b : focus->Buttons()) order.push_back(b->gameObject()->name);
    j["focusOrder"] = order;
    if (Engine::Application* app = Engine::Application::Current()) {
        // Where the reference space lies in the window (for a driver outside: bench/desktop.sh).
        const Vector2 origin = ReferenceToWindow({0, 0}), far = ReferenceToWindow({1000, 0});
        json reference = json::object();
        reference["x"] = origin.x;
        reference["y"] = origin.y;
        reference["scale"] = (far.x - origin.x) / 1000;
        j["window"] = {{"title", app->backend().Title()},
                       {"fullscreen", app->Fullscreen()},
                       {"largeText", Engine::Accessibility::LargeText()},
                       {"reducedMotion", Engine::Accessibility::ReducedMotion()},
                       {"reference", reference}};
    }
    auto* global = Mivaro::GlobalUI::Instance();
    auto* host = Mivaro::RootCanvas::Instance();
    j["connecting"] = global && global->ConnectingShown();
    // Something swallows every touch: the global blocker, or the dialog host while a close plays.
    j["blocker"] = (global && global->BlockerShown()) || (host && host->BlockerActive());
    json buttons = json::array();
    if (Engine::Scene* s = Engine::SceneManager::GetActiveScene())
        for (auto& root : s->roots()) CollectButtons(root.get(), buttons);
    for (auto& root : Engine::SceneManager::PersistentScene().roots()) CollectButtons(root.get(), buttons);
    j["buttons"] = buttons;

    const auto& user = Mivaro::UserData::Instance();
    j["coins"] = user.currency.virtual_currency;
    j["position"] = {{"area", user.stage.current_area_id},
                     {"task", user.stage.current_task},
                     {"stage", user.stage.current_stage_index}};
    j["level"] = nullptr;
    j["extraWords"] = 0;
    auto* gc = Pelloran::GameController::Instance();
    j["hintMode"] = gc && gc->PlayerSelectingHint();
    if (gc && gc->CurrentActiveLevel()) {
        j["level"] = Level(*gc);
        j["extraWords"] = gc->CurrentActiveLevel()->levelSaveData->extraWords;
    }
    j["daily"] = Daily(gc);
    j["ladder"] = LadderState(gc);
    j["record"] = Record(gc);
    j["wheel"] = WheelLetters();
    j["island"] = Mivaro::DescribeIsland();
    j["ads"] = Ads();
    j["menus"] = DescribeMenus();
    return j.dump();
}

}  // namespace App
