/*
 * Draws what AdNetwork reports, the banner strip and the full-screen ad, with the texts and
 * colours of the house ads set on the views. AdBannerView hands the ads' ids to the network on
 * waking, and the network then picks ads by index. Each LateUpdate reads the current state afresh
 * and mostly writes just the values that differ, while clicks go back through CloseOverlay and
 * ClickOverlay.
 */
#include "platform/AdNetworkViews.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/Utf8.h"
#include "platform/AdNetwork.h"

namespace Platform {

namespace {

std::vector<std::string> HouseAdIds(const std::vector<HouseAd>& ads) {
    std::vector<std::string> ids;
    for (const auto& a : ads) ids.push_back(a.id);
    return ids;
}

std::vector<std::string> Letters(const std::string& word) {
    std::vector<std::string> out;
    // A length of 0 from the decoder still advances one byte, so the loop ends in that case too. A
    // letter of several bytes stays one entry.
    for (size_t i = 0; i < word.size();) {
        const auto d = Engine::Utf8::Decode(word, i);
        const size_t len = std::max<size_t>(1, d.length);
        out.push_back(word.substr(i, len));
        i += len;
    }
    return out;
}

std::string Format(const std::string& format, long value) {
    std::string out = format;
    auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(value));
    return out;
}

void SetActive(const Engine::Ref<Engine::GameObject>& g, bool on) {
    if (Engine::GameObject* o = g.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

void SetText(const Engine::Ref<Engine::Text>& t, const std::string& value) {
    if (Engine::Text* text = t.Get(); text && text->text != value) text->SetText(value);
}

// A tile's pop as it appears: from nothing past full size and back, over `d` seconds.
float Pop(double since, double d) {
    if (since <= 0) return 0;
    if (since >= d) return 1;
    // Halfway through, t is 0.5 and u is -0.5, which gives about 1.09; the peak is near 1.10
    // before it settles at 1.
    const float t = float(since / d);
    const float s = 1.70158f;
    const float u = t - 1;
    return 1 + u * u * ((s + 1) * u + s);  // ease out with a slight overshoot
}

}  // namespace

void AdBannerView::Awake() { AdNetwork::SetHouseAds(HouseAdIds(houseAds)); }

void AdBannerView::LateUpdate() {
    const AdBannerState& b = AdNetwork::Banner();
    SetActive(strip, b.created && b.shown);
    if (!b.shown) return;
    if (auto* bg = background.Get(); bg && bg->color != b.background) bg->color = b.background;
    SetActive(content, b.filled && !houseAds.empty());
    // The texts are rewritten when the ad's index changes; _shownAd remembers the one last
    // written.
    if (!b.filled || houseAds.empty() || b.houseAd == _shownAd) return;
    _shownAd = b.houseAd;
    const HouseAd& ad = houseAds[size_t(b.houseAd) % houseAds.size()];
    if (auto* i = badge.Get()) i->color = ad.accent;
    SetText(badgeSymbol, ad.symbol);
    SetText(title, ad.title);
    SetText(body, ad.body);
}

void AdOverlayView::Awake() {
    // CloseOverlay itself refuses while closeActive is false, so a click that comes too early does
    // nothing.
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, [] { AdNetwork::CloseOverlay(); });
    if (auto* b = cardButton.Get()) b->onClick.AddListener(this, [] { AdNetwork::ClickOverlay(); });
}

void AdOverlayView::LateUpdate() {
    const auto& o = AdNetwork::Overlay();
    SetActive(overlay, o.has_value());
    if (!o || houseAds.empty()) return;
    const HouseAd& ad = houseAds[size_t(o->houseAd) % houseAds.size()];
    const bool isVideo = o->format == AdFormat::Rewarded;
    SetActive(card, !isVideo);
    SetActive(video, isVideo);
    if (isVideo) ShowVideo(ad, o->elapsed, o->length, o->rewarded);
    else ShowCard(ad);
    if (auto* b = closeButton.Get()) b->interactable = o->closeActive;
    if (auto* f = closeFace.Get()) {
        const Engine::Color c = o->closeActive ? closeActiveColor : closeWaitingColor;
        if (f->color != c) f->color = c;
    }
    // The interstitial's close button counts down the seconds until it may be used.
    const long wait = long(std::ceil(std::max(0.0, o->length - o->elapsed)));
    // Rounded up, so with a length of 3 the label reads 3 at 0.2 seconds and 1 at 2.1, and changes
    // to the cross instead of reaching 0.
    SetText(closeLabel, !isVideo && !o->closeActive ? std::to_string(wait) : std::string("×"));
}

void AdOverlayView::ShowCard(const HouseAd& ad) {
    if (auto* art = cardArt.Get(); art && art->color != ad.accent) art->color = ad.accent;
    SetText(cardSymbol, ad.symbol);
    SetText(cardTitle, ad.title);
    SetText(cardBody, ad.body);
}

void AdOverlayView::ShowVideo(const HouseAd& ad, double elapsed, double length, bool rewarded) {
    SetText(videoTitle, ad.title);
    const double left = std::max(0.0, length - elapsed);
    SetText(videoCaption, rewarded ? rewardedText : Format(secondsLeftFormat, long(std::ceil(left))));
    if (auto* fill = progressFill.Get()) {
        // A video without length counts as fully played, which also avoids dividing by 0.
        const float amount = length > 0 ? float(std::clamp(elapsed / length, 0.0, 1.0)) : 1.0f;
        if (fill->fillAmount != amount) {
            fill->fillAmount = amount;
            fill->SetVerticesDirty();
        }
    }
    // The clip: the word's letters pop in one after another over the video, then the row bobs.
    const auto letters = Letters(ad.clipWord);
    const size_t n = std::min(letters.size(), clipTiles.size());
    // Dividing by n + 1 leaves a pause after the last letter and also works for an empty word. A 5
    // second video with 4 letters has a step of 1, so they are in place at 1, 2, 3 and 4 seconds.
    const double step = length > 0 ? length / double(n + 1) : 0;
    for (size_t i = 0; i < clipTiles.size(); ++i) {
        Engine::GameObject* tile = clipTiles[i].Get();
        if (!tile) continue;
        const bool used = i < n;
        if (tile->activeSelf() != used) tile->SetActive(used);
        if (!used) continue;
        if (auto* t = tile->GetComponentInChildren<Engine::Text>(); t && t->text != letters[i]) t->SetText(letters[i]);
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(tile->transform())) {
            // Centres the row: 4 letters at a pitch of 100 sit at -150, -50, 50 and 150.
            const float x = (float(i) - float(n - 1) * 0.5f) * clipTilePitch;
            if (rt->anchoredPosition.x != x) rt->anchoredPosition.x = x;
        }
        // The pop starts 0.35 seconds ahead of the letter's step, so it reaches full size right on
        // it. With no length the step is 0 and the letters are full size at once.
        const float s = Pop(elapsed - step * double(i + 1) + 0.35, 0.35);
        const Engine::Vector3 scale{s, s, 1};
        if (tile->transform()->localScale() != scale) tile->transform()->SetLocalScale(scale);
    }
    if (auto* row = clipRow.Get()) {
        // Swings 12 units either way about every 2.1 seconds, counted from the start of the ad.
        const float bob = float(std::sin(elapsed * 3.0) * 12.0);
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(row); rt && rt->anchoredPosition.y != bob)
            rt->anchoredPosition.y = bob;
    }
}

}  // namespace Platform
