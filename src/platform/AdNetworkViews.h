#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Platform {

// One of the game's own ads: an id (what the state report names), a headline, a line of text, the
// colour of its picture, the symbol on it and the word its video clip spells.
struct HouseAd {
    std::string id;
    std::string title;
    std::string body;
    Engine::Color accent = Engine::Color::White();
    std::string symbol;
    std::string clipWord;
};

// The banner strip below the game's canvas: black while it has no ad, else the current house ad.
// Its look is authored by "Prefab/AdNetworkUI"; it follows the network's banner each frame.
class AdBannerView : public Engine::Component {
public:
    std::vector<HouseAd> houseAds;
    Engine::Ref<Engine::GameObject> strip;     // the whole strip (shown with the banner)
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::GameObject> content;   // the ad on it (shown once filled)
    Engine::Ref<Engine::Image> badge;
    Engine::Ref<Engine::Text> badgeSymbol;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> body;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    int _shownAd = -1;
};

// The full-screen ads over the whole window: the interstitial's house-ad card and the rewarded
// video's animated clip with its progress bar, and the close button ("AdClose") of both.
class AdOverlayView : public Engine::Component {
public:
    std::vector<HouseAd> houseAds;
    Engine::Ref<Engine::GameObject> overlay;    // shown while a full-screen ad is up
    Engine::Ref<Engine::GameObject> card;       // the interstitial
    Engine::Ref<Engine::Image> cardArt;
    Engine::Ref<Engine::Text> cardSymbol;
    Engine::Ref<Engine::Text> cardTitle;
    Engine::Ref<Engine::Text> cardBody;
    Engine::Ref<Engine::Button> cardButton;     // a tap on the ad itself
    Engine::Ref<Engine::GameObject> video;      // the rewarded video
    Engine::Ref<Engine::Text> videoTitle;
    Engine::Ref<Engine::Text> videoCaption;     // seconds left, then the reward
    Engine::Ref<Engine::Image> progressFill;
    std::vector<Engine::Ref<Engine::GameObject>> clipTiles;  // the clip's letter tiles, in order
    Engine::Ref<Engine::Transform> clipRow;
    float clipTilePitch = 136;  // centre to centre
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Image> closeFace;
    Engine::Ref<Engine::Text> closeLabel;
    Engine::Color closeActiveColor = Engine::Color::White();
    Engine::Color closeWaitingColor{1, 1, 1, 0.35f};
    // Texts with "{0}" for the number of seconds.
    std::string secondsLeftFormat = "{0}";
    std::string rewardedText;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void ShowCard(const HouseAd& ad);
    void ShowVideo(const HouseAd& ad, double elapsed, double length, bool rewarded);
};

}  // namespace Platform
