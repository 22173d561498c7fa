/*
 * Builds the ad network's two surfaces under one root: a banner strip and a full-window overlay
 * that holds both an interstitial card and a rewarded video. Two view components on the root
 * receive pointers to the parts as they are built, while most texts stay empty here. Both views
 * use one load of the house ads. The root is assembled inactive and switched on last, with the
 * overlay already hidden. Layout numbers inside the overlay count from a frame of the reference
 * size, not from the window.
 */
#include "content/UIFactory.h"
#include "content/prefabs/AdPrefabs.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "platform/AdNetwork.h"
#include "platform/AdNetworkViews.h"
#include "platform/HouseAdFile.h"

namespace Content {

using namespace Engine;

namespace {

constexpr int SMALL_AD_TAG_SIZE = 28;
constexpr int CLIP_TILES = 7;

// Gives an object its own canvas in the "UI" layer. overrideSorting makes the order count by
// itself instead of following the parent canvas, which is how the overlay at 32000 lies over the
// banner at 500.
Canvas* AddCanvas(GameObject* g, CanvasArea area, int order) {
    auto* c = g->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingLayerName = "UI";
    c->sortingOrder = order;
    c->area = area;
    return c;
}

// The small "広告" tag every ad carries.
void AdTag(Transform* parent, const Place& place) {
    GameObject* tag = UI::Node("AdTag", parent, place);
    auto* img = tag->AddComponent<Image>();
    img->SetRounded(8);
    img->color = Style::Palette::GOLD;
    // Lets a touch on the tag through to whatever lies beneath it.
    img->raycastTarget = false;
    UI::Label(UI::Fill("Label", tag->transform()), "広告", SMALL_AD_TAG_SIZE, Style::Palette::INK);
}

// Fills the view with the strip's parts. The strip and its content are separate objects, so the
// content can be hidden while the black background stays.
void BuildBanner(Transform* parent, Platform::AdBannerView* view) {
    GameObject* strip = UI::Fill("AdBanner", parent);
    AddCanvas(strip, CanvasArea::BottomInset, 500);
    auto* bg = strip->AddComponent<Image>();
    bg->color = Color::Black();
    view->strip = strip;
    view->background = bg;

    GameObject* content = UI::Fill("Ad", strip->transform());
    view->content = content;
    GameObject* badge = UI::Node("Badge", content->transform(), Place::Anchor(Anchor::LEFT).At({100, 0}).Size({110, 110}));
    auto* badgeImage = badge->AddComponent<Image>();
    badgeImage->shape = Image::Shape::Circle;
    badgeImage->raycastTarget = false;
    view->badge = badgeImage;
    view->badgeSymbol = UI::Label(UI::Fill("Symbol", badge->transform()), "", Style::Type::SYMBOL, Style::Palette::WHITE);
    // The title takes the upper half and the body the lower. Width is the strip's less 300 with
    // the right edge 30 in, so both texts start 270 from the left, clear of the badge that ends at
    // 155. The 16 taken off the height and the shift of 8 leave a margin at the outer edge only,
    // so the two boxes meet at the middle.
    view->title = UI::Label(UI::Node("Title", content->transform(),
                                     Place::Span({0, 0.5f}, {1, 1}).At({-30, -8}).Size({-300, -16}).Pivot({1, 0.5f})),
                            "", Style::Type::BODY, Style::Palette::WHITE, TextAnchor::MiddleLeft);
    view->title->fontStyle = FontStyle::Bold;
    view->body = UI::Label(UI::Node("Body", content->transform(),
                                    Place::Span({0, 0}, {1, 0.5f}).At({-30, 8}).Size({-300, -16}).Pivot({1, 0.5f})),
                           "", Style::Type::SMALL - 4, Style::Rgb(0xBDC3C7), TextAnchor::MiddleLeft);
    // A long body runs on to the right on one line; wrapped, it would spill out of its half.
    view->body->horizontalOverflow = HorizontalWrapMode::Overflow;
    AdTag(content->transform(), Place::Anchor(Anchor::TOP_RIGHT).At({-50, -26}).Size({76, 36}));
}

// Places the card's parts by their centres. Measured from the top of the 1360 high card, the art
// covers 40 to 800, the title 850 to 950, the body 965 to 1115 and the button 1175 to 1305, so a
// taller part needs the ones below it moved.
void BuildCard(Transform* frame, Platform::AdOverlayView* view) {
    GameObject* card = UI::Node("Interstitial", frame, Place::Anchor(Anchor::CENTER).Size({920, 1360}));
    UI::Panel(card, Style::Space::PANEL_RADIUS, Style::Palette::WHITE);
    view->card = card;
    GameObject* art = UI::Node("Art", card->transform(), Place::Anchor(Anchor::TOP).At({0, -420}).Size({840, 760}));
    auto* artImage = art->AddComponent<Image>();
    artImage->SetRounded(32);
    view->cardArt = artImage;
    // The whole picture is a button too. It goes to the view without a listener, unlike the play
    // button below, which is wired here.
    auto* artButton = art->AddComponent<Button>();
    view->cardButton = artButton;
    view->cardSymbol = UI::Label(UI::Fill("Symbol", art->transform()), "", 320, Style::Palette::WHITE);
    view->cardTitle = UI::Label(UI::Node("Title", card->transform(), Place::Anchor(Anchor::TOP).At({0, -900}).Size({840, 100})),
                                "", Style::Type::POPUP_TITLE, Style::Palette::INK);
    view->cardTitle->fontStyle = FontStyle::Bold;
    view->cardBody = UI::Label(UI::Node("Body", card->transform(), Place::Anchor(Anchor::TOP).At({0, -1040}).Size({800, 150})),
                               "", Style::Type::BODY, Style::Palette::SECONDARY);
    LabelledButton play = UI::Button("AdPlay", card->transform(), Place::Anchor(Anchor::BOTTOM).At({0, 120}).Size({560, 130}),
                                     "遊んでみる", {Style::Palette::GO, Style::Palette::WHITE, Style::Type::BUTTON});
    play.button->onClick.AddListener(play.button, [] { Platform::AdNetwork::ClickOverlay(); });
    AdTag(card->transform(), Place::Anchor(Anchor::TOP_LEFT).At({80, -26}).Size({76, 36}));
}

// Places everything relative to the frame's centre: the title at 590 to 690, the clip from 540
// down to -460, then the progress bar at -540 and the caption at -630. The ad tag sits in the
// narrow gap between clip and title.
void BuildVideo(Transform* frame, Platform::AdOverlayView* view) {
    GameObject* video = UI::Fill("RewardedVideo", frame);
    view->video = video;
    view->videoTitle = UI::Label(UI::Node("Title", video->transform(), Place::Anchor(Anchor::CENTER).At({0, 640}).Size({1000, 100})),
                                 "", Style::Type::POPUP_TITLE, Style::Palette::WHITE);
    view->videoTitle->fontStyle = FontStyle::Bold;
    // The clip: sky over sea, the word's tiles popping in on it.
    GameObject* clip = UI::Node("Clip", video->transform(), Place::Anchor(Anchor::CENTER).At({0, 40}).Size({1000, 1000}));
    auto* sky = clip->AddComponent<Gradient>();
    sky->top = Style::Palette::SKY;
    sky->bottom = Style::Palette::SEA;
    sky->raycastTarget = false;
    GameObject* sand = UI::Node("Sand", clip->transform(), Place::Anchor(Anchor::BOTTOM).At({0, 130}).Size({760, 180}));
    auto* sandImage = sand->AddComponent<Image>();
    sandImage->shape = Image::Shape::Circle;
    sandImage->color = Style::Rgb(0xF6D7A7);
    sandImage->raycastTarget = false;
    GameObject* row = UI::Node("Tiles", clip->transform(), Place::Anchor(Anchor::CENTER).At({0, 0}).Size({1000, 150}));
    view->clipRow = row->transform();
    const float side = 124, gap = 12;
    // The distance between neighbouring tile centres, 124 + 12 = 136. The view gets it from here,
    // so a change of side or gap carries over.
    view->clipTilePitch = side + gap;
    // Seven tiles need 7 * 124 + 6 * 12 = 940, which fits the row's 1000; an eighth would not. All
    // are created on the row's centre, one over another, until they are spread out.
    for (int i = 0; i < CLIP_TILES; ++i) {
        // The view centres the tiles a word uses.
        GameObject* tile = UI::Node("Tile" + std::to_string(i), row->transform(), Place::Anchor(Anchor::CENTER).Size({side, side}));
        UI::Panel(tile, 24, Style::Palette::WHITE);
        UI::Label(UI::Fill("Letter", tile->transform()), "", Style::Type::STRIP_LETTER, Style::Palette::INK)->fontStyle =
            FontStyle::Bold;
        view->clipTiles.emplace_back(tile);
    }
    GameObject* track = UI::Node("Progress", video->transform(), Place::Anchor(Anchor::CENTER).At({0, -540}).Size({1000, 24}));
    auto* trackImage = track->AddComponent<Image>();
    trackImage->SetRounded(12);
    trackImage->color = {1, 1, 1, 0.25f};
    trackImage->raycastTarget = false;
    auto* fill = UI::Fill("Fill", track->transform())->AddComponent<Image>();
    fill->color = Style::Palette::GOLD;
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The bar starts empty. The amount runs from 0 to 1, so 0.25 shows 250 of the track's 1000
    // units.
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    view->progressFill = fill;
    view->videoCaption = UI::Label(UI::Node("Caption", video->transform(), Place::Anchor(Anchor::CENTER).At({0, -630}).Size({1000, 90})),
                                   "", Style::Type::BODY, Style::Palette::WHITE);
    // {0} marks where the number of seconds goes.
    view->secondsLeftFormat = "最後まで見るとヒント  残り {0} 秒";
    // The text names the × drawn on the close button in BuildAdNetworkUI; change the two together.
    view->rewardedText = "ヒントを獲得しました  × で閉じる";
    AdTag(video->transform(), Place::Anchor(Anchor::CENTER).At({-450, 560}).Size({76, 36}));
}

}  // namespace

GameObject* BuildAdNetworkUI(Transform* parent) {
    // Created inactive, so the views do not start running before their pointers are filled.
    GameObject* root = GameObject::Create("AdNetworkUI", parent, false);
    auto* banner = root->AddComponent<Platform::AdBannerView>();
    auto* overlayView = root->AddComponent<Platform::AdOverlayView>();
    // The game's own ads, tips about the game, from their data file.
    banner->houseAds = Platform::HouseAdFile::Load();
    overlayView->houseAds = banner->houseAds;
    BuildBanner(root->transform(), banner);

    // Over the whole window, bars and banner included; its backdrop takes every touch.
    GameObject* overlay = UI::Fill("AdOverlay", root->transform());
    AddCanvas(overlay, CanvasArea::Window, 32000);
    auto* backdrop = overlay->AddComponent<Image>();
    backdrop->color = {0.02f, 0.05f, 0.09f, 0.94f};
    overlayView->overlay = overlay;
    // A fixed-size frame keeps the card, video and close button together at the centre whatever
    // the window's shape, while the backdrop behind it fills the window.
    GameObject* frame = UI::Node("Frame", overlay->transform(), Place::Anchor(Anchor::CENTER).Size(Style::REFERENCE_SIZE));
    // Card and video share the frame and both are left active here, so they overlap unless one is
    // switched off.
    BuildCard(frame->transform(), overlayView);
    BuildVideo(frame->transform(), overlayView);
    // Added after the card and the video, so it is drawn over both and gets the touch first.
    LabelledButton close = UI::Button("AdClose", frame->transform(), Place::Anchor(Anchor::TOP_RIGHT).At({-100, -110}).Size({120, 120}),
                                      "×", ButtonLook::OnWhite(Style::Type::SYMBOL));
    overlayView->closeButton = close.button;
    overlayView->closeFace = close.button->GetComponent<Image>();
    overlayView->closeLabel = close.label;
    overlayView->closeActiveColor = Style::Palette::WHITE;
    overlayView->closeWaitingColor = {1, 1, 1, 0.7f};
    // Hidden before the root goes live; otherwise the backdrop would cover the game and take its
    // touches from the start.
    overlay->SetActive(false);
    root->SetActive(true);
    return root;
}

}  // namespace Content
