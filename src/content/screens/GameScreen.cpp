#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdManager.h"
#include "audio/SoundManager.h"
#include "content/UIFactory.h"
#include "content/prefabs/Prefabs.h"
#include "content/screens/Screens.h"
#include "core/StringManager.h"
#include "dialogs/GlobalUI.h"
#include "dialogs/RootCanvas.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/CoinBalance.h"
#include "puzzle_ui/FirstWordPointer.h"
#include "menus/UIController.h"
#include "screens/PopupManager.h"
#include "engine/ui/KeyShortcut.h"
#include "screens/ScreenBackButton.h"
#include "screens/ScreenManager.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

namespace {

// A round button with a symbol, a caption under it and, optionally, a tag: the price (gold) when
// `price` >= 0, otherwise a count (task colour); the tag's text is handed back in `tagText`.
Engine::Button* SideButton(const std::string& name, Transform* parent, Vector2 position, const char* symbolKey,
                           const char* captionKey, int price, Text** tagText = nullptr) {
    Engine::Button* b = UI::Button(name, parent, Place::Anchor(Anchor::BOTTOM_LEFT).At(position).Size({130, 130}),
                                   StringManager::Find(symbolKey), ButtonLook::OnWhite(Style::Type::SYMBOL))
                            .button;
    UI::ClickSound(b);
    Transform* t = b->transform();
    // The caption sits on its own pill: the island behind it is light in places, dark in others.
    // The pill is as wide as its words and a little more, so it keeps off the wheel.
    GameObject* caption = UI::Node("Caption", t, Place::Anchor(Anchor::BOTTOM).At({0, -30}).Size({120, 50}));
    UI::Panel(caption, 25, Style::Pairs::SIDE_CAPTION.background)->shadow.enabled = false;
    Text* words = UI::Label(UI::Fill("Text", caption->transform()), StringManager::Find(captionKey),
                            Style::Pairs::SIDE_CAPTION.size, Style::Pairs::SIDE_CAPTION.text);
    const float padding = 20;
    caption->rectTransform()->sizeDelta.x = std::max(120.0f, std::ceil(words->preferredWidth() + 2 * padding));
    const bool priced = price >= 0;
    if (priced || tagText) {
        // Over the button's top-right corner, pulled in so a button at the edge keeps its tag whole.
        const Style::TextPair& look = priced ? Style::Pairs::PRICE_TAG : Style::Pairs::COUNT_TAG;
        GameObject* tag =
            UI::Node("Tag", t, Place::Anchor(Anchor::TOP_RIGHT).At({-24, -4}).Size({priced ? 86.0f : 64.0f, 52}));
        UI::Panel(tag, 26, look.background)->shadow.enabled = false;
        Text* value = UI::Label(UI::Fill("Value", tag->transform()), priced ? std::to_string(price) : "0", look.size,
                                look.text);
        if (tagText) *tagText = value;
    }
    return b;
}

// Target-hint mode: a dim over everything below the board (the hint buttons stay above it) with a
// line that says what to do; a tap on it leaves the mode.
GameObject* BuildHintSelectOverlay(Transform* screen, float height, Ref<Pelloran::GameController> gc) {
    GameObject* overlay = UI::Node("HintSelectOverlay", screen,
                                   Place::Span(Anchor::BOTTOM_LEFT, Anchor::BOTTOM_RIGHT).Size({0, height}).Pivot(Anchor::BOTTOM));
    overlay->AddComponent<Image>()->color = Style::Palette::DIM;
    auto* leave = overlay->AddComponent<Engine::Button>();
    // The dim is no stop of the keyboard's focus: ◎ (or its key, or Escape) leaves the mode.
    leave->focusable = false;
    leave->onClick.AddListener(leave, [gc] {
        if (auto* g = gc.Get()) g->EndPlayerSelectingHint();
    });
    GameObject* guide = UI::Node("Guide", overlay->transform(), Place::Anchor(Anchor::TOP).At({0, -95}).Size({860, 110}));
    UI::Panel(guide, 55, Style::Palette::WHITE)->shadow.enabled = false;
    UI::Label(UI::Fill("Text", guide->transform()), TextKey{"ui_target_hint_guide"}, Style::Type::BODY,
              Style::Palette::INK);
    overlay->SetActive(false);
    return overlay;
}

}  // namespace

void BuildGameScreen(Quarnell::Screen* screen, Transform* sceneRoot, Pelloran::UIController* ui) {
    Transform* t = screen->transform();
    const float topBar = Style::Space::TOP_BAR_HEIGHT;

    // Top bar: back, caption, coins.
    GameObject* bar =
        UI::Node("TopBar", t, Place::Span(Anchor::TOP_LEFT, Anchor::TOP_RIGHT).Size({0, topBar}).Pivot(Anchor::TOP));
    Transform* b = bar->transform();
    Engine::Button* back = UI::Button("BackButton", b, Place::Anchor(Anchor::LEFT).At({90, 0}).Size({120, 120}),
                                      TextKey{"ui_back"}, ButtonLook::OnWhite(Style::Type::BACK_ARROW))
                               .button;
    UI::ClickSound(back);
    back->gameObject()->AddComponent<Quarnell::ScreenBackButton>()->fadeDuration = 0.3f;
    Text* caption = UI::Label(UI::Node("LevelCaption", b, Place::Anchor(Anchor::CENTER).At({-40, 0}).Size({620, 120})),
                              "", Style::Pairs::TOP_BAR_CAPTION.size, Style::Pairs::TOP_BAR_CAPTION.text);
    GameObject* coins = UI::Node("Coins", b, Place::Anchor(Anchor::RIGHT).At({-130, 0}).Size({210, 84}));
    UI::Panel(coins, 42, Style::Palette::WHITE_SOFT)->shadow.enabled = false;
    GameObject* coinIcon = UI::Node("Icon", coins->transform(), Place::Anchor(Anchor::LEFT).At({42, 0}).Size({60, 60}));
    UI::Coin(coinIcon, 6);
    Text* coinText = UI::Label(UI::Node("Value", coins->transform(),
                                        Place::Span(Anchor::BOTTOM_LEFT, Anchor::TOP_RIGHT).At({36, 0}).Size({-80, 0})),
                               "0", Style::Type::BODY, Style::Palette::INK);
    coins->AddComponent<Pelloran::CoinBalance>()->text = coinText;

    // Strip above the wheel, the wheel in the lower part.
    const float wheel = Style::Space::WHEEL_DIAMETER;
    const float stripCentre = 875;
    GameObject* stripArea = UI::Node("StripArea", t,
                                     Place::Anchor(Anchor::BOTTOM).At({0, stripCentre}).Size({900, Style::Space::STRIP_HEIGHT}));

    // The board fills the upper part from below the bar down to just above the strip, inside the
    // margins; it never reaches under the strip.
    const float gap = Style::Space::BOARD_GAP;
    const float stripTop = stripCentre + Style::Space::STRIP_HEIGHT / 2;
    const float boardHeight = Style::REFERENCE_SIZE.y - topBar - gap - stripTop - gap;
    GameObject* boardArea = UI::Node("BoardArea", t,
                                     Place::Span(Anchor::TOP_LEFT, Anchor::TOP_RIGHT)
                                         .At({0, -topBar - gap})
                                         .Size({-2 * Style::Space::MARGIN, boardHeight})
                                         .Pivot(Anchor::TOP));
    Pelloran::SelectedLetters* strip = BuildSelectedLetters(stripArea->transform());
    GameObject* wheelArea = UI::Node("WheelArea", t, Place::Anchor(Anchor::BOTTOM).At({0, 410}).Size({wheel, wheel}));
    Pelloran::LetterWheel* letterWheel = BuildLetterWheel(wheelArea->transform());
    // The first level's pointer: a soft dot over the wheel that traces the first word once (blue
    // in a white rim: a white one would not show on the white disc).
    {
        GameObject* dot = UI::Node("FirstWordPointer", wheelArea->transform(), Place::Anchor(Anchor::CENTER).Size({96, 96}));
        auto* image = dot->AddComponent<Image>();
        image->shape = Image::Shape::Circle;
        image->color = Style::Palette::FOCUS.WithAlpha(0);
        image->raycastTarget = false;
        image->shadow.enabled = true;
        image->outline.enabled = true;
        image->outline.color = Style::Palette::WHITE;
        image->outline.width = 10;
        dot->SetActive(false);
        auto* pointer = wheelArea->AddComponent<Pelloran::FirstWordPointer>();
        pointer->wheel = letterWheel;
        pointer->dot = image;
    }

    // Beside the wheel: shuffle and the extra words on the left, the three hints on the right.
    // Each button, its caption and its tag keep clear of the disc: the middle hint sits below the
    // wheel's widest part, where its caption has room.
    Engine::Button* shuffle = SideButton("ShuffleButton", t, {110, 700}, "ui_shuffle_icon", "ui_shuffle", -1);
    Ref<Pelloran::LetterWheel> wheelRef(letterWheel);
    shuffle->onClick.AddListener(shuffle, [wheelRef] {
        if (auto* w = wheelRef.Get()) w->Scramble();
    });
    Text* extraCount = nullptr;
    Engine::Button* extraButton =
        SideButton("ExtraWordsButton", t, {110, 140}, "ui_extra_words_icon", "ui_extra_words", -1, &extraCount);
    auto* extra = extraButton->gameObject()->AddComponent<Pelloran::ExtraWords>();
    extra->extraWordsText = extraCount;

    auto* gc = GameObject::Create("GameController", sceneRoot)->AddComponent<Pelloran::GameController>();
    // The level being played survives a restart.
    gc->progressStore = Pelloran::LevelProgressStore::InDataDirectory();
    // The daily puzzle's days and streak, in a file of their own.
    gc->AttachDaily(Pelloran::DailyProgressStore::InDataDirectory());
    gc->recordStore = Pelloran::PlayerRecordStore::InDataDirectory();
    gc->dailyColor = Style::Palette::DAILY;
    // The ladder after the island, in its own file too.
    gc->ladderColor = Style::Palette::LADDER;
    gc->AttachLadder(Pelloran::LadderProgressStore::InDataDirectory());
    Ref<Pelloran::GameController> gcRef(gc);
    extraButton->onClick.AddListener(extraButton, [gcRef] {
        if (auto* g = gcRef.Get()) g->ShowExtraWords();
    });
    ui->topBarLevelText = caption;
    const float belowBoard = Style::REFERENCE_SIZE.y - topBar - gap - boardHeight;
    ui->hintSelectOverlay = BuildHintSelectOverlay(t, belowBoard, gcRef);

    Text* price = nullptr;
    Engine::Button* hint = SideButton("HintButton", t, {980, 700}, "ui_hint_icon", "ui_hint", gc->coinCostPerHint, &price);
    ui->hintButton = hint;
    ui->coinsPerHintText = price;
    Engine::Button* multi = SideButton("MultiHintButton", t, {980, 365}, "ui_multi_hint_icon", "ui_multi_hint",
                                       gc->coinCostPerMultiHint, &price);
    ui->multiHintButton = multi;
    ui->coinsPerMultiHintText = price;
    Engine::Button* target = SideButton("TargetHintButton", t, {980, 140}, "ui_target_hint_icon", "ui_target_hint",
                                        gc->coinCostPerTargetHint, &price);
    ui->targetHintButton = target;
    ui->coinsPerTargetHintText = price;
    // The target button's own fill is the mode's indicator: gold while the mode is on.
    ui->hintSelectIcon = target->gameObject()->GetComponent<Image>();
    ui->hintSelectIconNormalColor = Style::Palette::WHITE;
    ui->hintSelectIconActiveColor = Style::Palette::GOLD;
    hint->onClick.AddListener(hint, [gcRef] {
        if (auto* g = gcRef.Get()) g->ShowHint();
    });
    multi->onClick.AddListener(multi, [gcRef] {
        if (auto* g = gcRef.Get()) g->ShowMultiHint();
    });
    target->onClick.AddListener(target, [gcRef] {
        if (auto* g = gcRef.Get()) g->TogglePlayerSelectingHint();
    });
    // Escape in target mode leaves the mode, not the level.
    screen->onBackKey = [gcRef] {
        Pelloran::GameController* g = gcRef.Get();
        if (!g || !g->PlayerSelectingHint()) return false;
        g->EndPlayerSelectingHint();
        return true;
    };
    // Keys of their own: 1 ?, 2 ??, 3 ◎, 4 the extra words (★).
    const std::pair<Engine::Button*, Engine::Key> keys[] = {
        {hint, Engine::Key::Digit1}, {multi, Engine::Key::Digit2}, {target, Engine::Key::Digit3}, {extraButton, Engine::Key::Digit4}};
    for (const auto& [button, key] : keys) button->gameObject()->AddComponent<Engine::KeyShortcut>()->key = key;

    Pelloran::WordBoardGrid* grid = BuildWordBoardGrid(boardArea->transform());
    Pelloran::WordBoardList* list = BuildWordBoardList(boardArea->transform());
    // Coins fly over everything to the balance in the top bar, and extra words to their counter;
    // the balance counts up as the coins land.
    Pelloran::CoinController* coinFlights = BuildCoinController(t);
    coinFlights->animateTo = coinIcon->rectTransform();
    coins->GetComponent<Pelloran::CoinBalance>()->coinDisplay = coinFlights;
    strip->flightLayer = coinFlights->gameObject()->rectTransform();
    Ref<Pelloran::CoinController> flightsRef(coinFlights);
    gc->holdCoinBalance = [flightsRef](int shown, int until) {
        if (auto* f = flightsRef.Get()) f->HoldBalance(shown, until);
    };

    gc->wordBoardGrid = grid;
    gc->wordBoardList = list;
    gc->letterWheel = letterWheel;
    gc->selectedLetters = strip;
    gc->extraWords = extra;
    gc->uiController = ui;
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
    // The controller's wait is the video's: Escape during it cancels the request.
    gc->showConnecting = [gcRef] {
        auto* g = Mivaro::GlobalUI::Instance();
        if (!g) return;
        g->onConnectingCancelled = [gcRef] {
            if (auto* c = gcRef.Get()) c->CancelVideoHint();
        };
        g->ShowConnecting();
    };
    gc->hideConnecting = [] {
        if (auto* g = Mivaro::GlobalUI::Instance()) {
            g->onConnectingCancelled = nullptr;
            g->HideConnecting();
        }
    };
    // The video hint's rewarded video: the ad facade runs exactly one of the two actions.
    // No ad event goes to analytics.
    gc->showRewardedVideo = [](Action<> completed, Action<> failed, Action<> closedEarly) {
        Mivaro::AdManager* ads = Mivaro::AdManager::Instance();
        Mivaro::VideoAd* video = ads ? ads->VideoAd() : nullptr;
        if (!video || !video->Valid) {
            Invoke(failed);
            return;
        }
        video->OnVideoAdCompleted = std::move(completed);
        video->OnVideoAdFailed = std::move(failed);
        video->OnVideoAdClosedEarly = std::move(closedEarly);
        video->ShowVideo();
    };
    gc->cancelRewardedVideo = [] {
        if (Mivaro::AdManager* ads = Mivaro::AdManager::Instance(); ads && ads->VideoAd()) ads->VideoAd()->CancelRequest();
    };

    gc->showDialogOk = [](const std::string& title, const std::string& body) {
        if (auto* host = Mivaro::RootCanvas::Instance()) host->ShowDialogOk(title, body, nullptr);
    };
}

}  // namespace Content
