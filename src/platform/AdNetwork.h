#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Platform {

// How the local ad network serves: `Normal` as configured, `Off` never fills, `Fail` fails every
// load, `Instant` answers without latency (an event is delivered before the call that caused it
// returns, still from the network's thread), for scripted runs. Off and Fail keep the latency.
enum class AdMode { Normal, Off, Fail, Instant };
// "normal", "off", "fail", "instant"; nothing for any other name.
std::optional<AdMode> ParseAdMode(std::string_view name);
const char* ToString(AdMode mode);

// The network's behaviour, from the "ads" object of the settings.
struct AdNetworkSettings {
    double fillRate = 1.0;            // share of successful requests that get an ad
    double latencySeconds = 0.4;      // unscaled time from a request to its event
    // Unscaled time the SDK takes to start, when the banner fills; below 0: latencySeconds.
    double initLatencySeconds = -1;
    double loadFailureRate = 0.0;     // share of loads that fail with a network error
    double displayFailureRate = 0.0;  // share of shows that fail to display
    double videoSeconds = 5.0;        // length of a rewarded video
    double closeDelaySeconds = 3.0;   // an interstitial's close button waits this long
    double bannerRefreshSeconds = 30.0;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdEventKind { Loaded, LoadFailed, Displayed, Clicked, Hidden, DisplayFailed, RewardReceived };

// Error codes of failed loads and displays.
struct AdError {
    static constexpr int NO_FILL = 204;
    static constexpr int NETWORK = -1000;
    static constexpr int NOT_INITIALIZED = -5601;
    static constexpr int NOT_READY = -23;
    static constexpr int DISPLAY = -4205;
};

struct AdEvent {
    AdFormat format = AdFormat::Interstitial;
    AdEventKind kind = AdEventKind::Loaded;
    std::string unitId;
    int errorCode = 0;
};

// The full-screen ad on the screen, as the network's views draw it.
struct AdOverlayState {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    int houseAd = 0;          // which of the house ads
    double elapsed = 0;       // seconds shown (unscaled time)
    double length = 0;        // video length; the close delay for an interstitial
    bool closeActive = false;
    bool rewarded = false;    // the video played to its end
};

struct AdBannerState {
    bool created = false;
    bool shown = false;
    bool filled = false;      // an ad is loaded (the strip is black without one)
    int houseAd = 0;
    Engine::Color background = Engine::Color::Black();
};

// The ad-mediation SDK, served by a network of our own that shows the game's house ads. Calls are
// made on the main thread; the events arrive on the network's own thread after the latency, as a
// real SDK delivers them, so a listener must hand its work to the main thread itself. The latency
// is counted on the game's unscaled clock by Tick, so runs on the virtual clock repeat exactly. The screens
// it shows (banner strip, full-screen ads) are drawn by the views of "Prefab/AdNetworkUI" when
// that template exists; the network works without them.
class AdNetwork {
public:
    static constexpr const char* UI_PREFAB_PATH = "Prefab/AdNetworkUI";
    static constexpr size_t SDK_KEY_LENGTH = 86;
    enum class BannerPosition { BottomCenter };
    using Listener = std::function<void(const AdEvent&)>;
    using SubscriptionId = uint64_t;

    // Configuration (before InitializeSdk; the mode can change any time).
    static void Configure(const AdNetworkSettings& settings);
    static const AdNetworkSettings& Settings();
    static void SetMode(AdMode mode);
    static AdMode Mode();
    // Leaves the banner's strip free from the first layout on when a banner will show (none with
    // the network off), so the first frame is laid out as it stays once the banner is in.
    static void ReserveBannerStrip();
    // The ids of the house ads the views offer (ads rotate through them); one unnamed ad without
    // views. Views with no ad at all (their creatives could not be read): nothing fills.
    static void SetHouseAds(std::vector<std::string> ids);
    // The id of house ad `index` ("" when there are none).
    static std::string HouseAdId(int index);

    // SDK set-up.
    static void SetVerboseLogging(bool on);
    static bool VerboseLogging();
    static SubscriptionId OnSdkInitialized(std::function<void()> listener);
    static void SetSdkKey(const std::string& key);
    // Starts the initialisation; the initialized event follows after the latency. A key that is not
    // 86 letters, digits, '-' or '_' is refused with one log line and the SDK stays uninitialized.
    static void InitializeSdk();
    static bool IsInitialized();
    static bool IsValidSdkKey(std::string_view key);

    // Events of one format and kind, on the network's thread.
    static SubscriptionId Subscribe(AdFormat format, AdEventKind kind, Listener listener);
    static void Unsubscribe(SubscriptionId id);

    // Interstitial and rewarded ads by unit id.
    static void Load(AdFormat format, const std::string& unitId);
    static bool IsReady(AdFormat format, const std::string& unitId);
    static void Show(AdFormat format, const std::string& unitId);

    // Banner.
    static void CreateBanner(const std::string& unitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& unitId, Engine::Color color);
    static void StartBannerAutoRefresh(const std::string& unitId);
    static void ShowBanner(const std::string& unitId);
    static void HideBanner(const std::string& unitId);

    // What the views draw (main thread).
    static const AdBannerState& Banner();
    static const std::optional<AdOverlayState>& Overlay();
    // The player closes the full-screen ad (the close button, or the back key once it is active).
    // Closing a video before its end forfeits the reward. False when nothing could close.
    static bool CloseOverlay();
    // The player taps the ad itself.
    static void ClickOverlay();
    // Advances the latency of waiting events, the full-screen ad and the banner refresh by
    // `unscaledDelta` seconds (main thread, each frame; the network's host component calls it).
    static void Tick(double unscaledDelta);
    // Seconds of unscaled time until the network next has something to do (an event due, the
    // banner's refresh); 0 while a full-screen ad plays; infinity when idle.
    static double NextDue();
    // The banner's height in canvas units, reserved below the game's canvas while a banner is shown.
    static constexpr float BANNER_HEIGHT = 150;

    // Blocks until every event due so far has been delivered (tests).
    static void WaitIdle();
    // Stops the network's thread, drops listeners, state and configuration.
    static void Reset();
};

}  // namespace Platform
