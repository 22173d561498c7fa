/*
 * Plays the part of an ad SDK inside the process: it decides by settings, mode and random draws
 * whether ads load, and reports the results as events. A call such as Load or Show settles its
 * outcome at once on the main thread, then Dispatch parks the event until Tick has counted off the
 * latency. The Courier's thread then runs the listeners while the main thread waits. Unit and
 * listener tables are shared under a mutex; settings, banner, overlay and parked events belong to
 * the main thread. A full-screen ad needs InitializeSdk, Load and Show in that order, with Tick
 * running throughout.
 */
#include "platform/AdNetwork.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <queue>
#include <set>
#include <thread>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/AdNetworkHost.h"

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

// The network's thread: events wait in deadline order and are delivered one at a time.
class Courier {
public:
    ~Courier() { Stop(); }

    // Queues `deliver` after `delay` seconds; returns its sequence number.
    uint64_t Send(double delay, std::function<void()> deliver) {
        std::unique_lock lock(_mutex);
        // The thread starts with the first event, and again with the first one after Stop, which
        // leaves `_stopping` set; without clearing it the new loop would end at once.
        if (!_thread.joinable()) {
            _stopping = false;
            _thread = std::thread([this] { Loop(); });
        }
        const uint64_t seq = ++_sent;
        auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
        _queue.push(Item{due, seq, std::move(deliver)});
        _wake.notify_all();
        return seq;
    }
    // Waits until the event `seq` (and everything before it in the queue's order) is delivered.
    void WaitFor(uint64_t seq) {
        if (OnThread()) return;  // a listener sending from the network's thread must not wait on itself
        std::unique_lock lock(_mutex);
        // The second condition releases a waiter when Stop has joined the thread, since an event
        // dropped from the queue would never be marked as delivered.
        _done.wait(lock, [&] { return _delivered.count(seq) || !_thread.joinable(); });
    }
    void WaitIdle() {
        if (OnThread()) return;
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return (_queue.empty() && !_busy) || !_thread.joinable(); });
    }
    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            _wake.notify_all();
        }
        // The join happens outside the lock because Loop must take the mutex again to finish its
        // current event and see `_stopping`. A thread cannot join itself, hence the check. Events
        // still queued are then dropped undelivered.
        if (_thread.joinable() && !OnThread()) _thread.join();
        std::lock_guard lock(_mutex);
        _queue = {};
        _delivered.clear();
        _busy = false;
        _done.notify_all();
    }
    bool OnThread() const { return std::this_thread::get_id() == _threadId.load(); }

private:
    struct Item {
        Clock::time_point due;
        uint64_t seq;
        std::function<void()> deliver;
        // With std::greater the queue keeps the earliest deadline on top. Equal deadlines fall
        // back to the sequence number, so events sent for the same instant keep their sending
        // order.
        bool operator>(const Item& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    void Loop() {
        _threadId = std::this_thread::get_id();
        std::unique_lock lock(_mutex);
        while (!_stopping) {
            if (_queue.empty()) {
                _wake.wait(lock);
                continue;
            }
            auto due = _queue.top().due;
            if (Clock::now() < due) {
                // The wait also ends when Send queues something, so the loop starts over and looks
                // at the top again: an event with an earlier deadline may have taken its place.
                _wake.wait_until(lock, due);
                continue;
            }
            Item item = _queue.top();
            _queue.pop();
            // Set before the lock is released: the queue may be empty while the last listener
            // still runs, and WaitIdle must not take that for idle.
            _busy = true;
            // Listeners run without the lock, so they can queue further events through Send, which
            // takes the same mutex.
            lock.unlock();
            item.deliver();
            lock.lock();
            _busy = false;
            _delivered.insert(item.seq);
            // Only recent numbers are waited for.
            while (_delivered.size() > 256) _delivered.erase(_delivered.begin());
            _done.notify_all();
        }
        // Cleared on the way out because the system may give a finished thread's id to a new
        // thread, which OnThread would then mistake for this one.
        _threadId = std::thread::id();
    }

    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> _queue;
    // Ordered, so trimming from the front drops the oldest sequence numbers first.
    std::set<uint64_t> _delivered;
    // Stop does not reset it, so numbers stay unique when the thread is started again.
    uint64_t _sent = 0;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
    std::atomic<std::thread::id> _threadId{};
};

// The two flags are independent: a unit can hold a ready ad while the next request for it is
// loading.
struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
};

struct Subscription {
    AdFormat format;
    AdEventKind kind;
    AdNetwork::Listener listener;
};

// What the network's thread and the main thread share, under one lock.
struct Shared {
    std::mutex mutex;
    std::map<std::string, Unit> units;
    std::map<AdNetwork::SubscriptionId, Subscription> listeners;
    std::map<AdNetwork::SubscriptionId, std::function<void()>> initListeners;
    // Numbers both listener tables, so an id occurs in one of them at most and Unsubscribe can
    // take either sort. The first id handed out is 1.
    AdNetwork::SubscriptionId nextId = 0;
    bool initialized = false;
};

// Main thread only.
struct Local {
    AdNetworkSettings settings;
    AdMode mode = AdMode::Normal;
    bool verbose = false;
    std::string sdkKey;
    bool initializing = false;
    // Stays at least 1, even with no ids, because the banner refresh takes a remainder by it.
    int houseAds = 1;
    std::vector<std::string> houseAdIds;
    bool noHouseAds = false;  // the views have no ad to show: nothing fills
    AdBannerState banner;
    std::string bannerUnit;
    bool bannerRefreshing = false;
    double bannerClock = 0;
    std::optional<AdOverlayState> overlay;
    // Events waiting out their latency, in the order they were sent.
    struct Pending {
        double due;
        std::function<void()> deliver;
    };
    // `due` is a reading of `clock`, not a remaining time, so ticking moves one number instead of
    // every entry.
    std::vector<Pending> pending;
    double clock = 0;  // unscaled seconds ticked
};

Shared& S() {
    static Shared s;
    return s;
}
Local& L() {
    static Local l;
    return l;
}
Courier& C() {
    static Courier c;
    return c;
}

double Latency() { return L().mode == AdMode::Instant ? 0.0 : std::max(0.0, L().settings.latencySeconds); }
// A negative setting means the common latency, while 0 is a real value: with latencySeconds 0.4,
// -1 gives 0.4 and 0 gives 0. Instant mode gives 0 in each case.
double InitLatency() {
    const double own = L().settings.initLatencySeconds;
    return own < 0 || L().mode == AdMode::Instant ? Latency() : own;
}

// Hands `deliver` to the network's thread after the latency, counted on the game's unscaled clock
// (so a run on the virtual clock sees the same latency every time), and waits until that thread
// has delivered it: the listeners only hand their work on, and the next frame sees it.
void Dispatch(std::function<void()> deliver, double latency = Latency()) {
    if (latency > 0) {
        AdNetworkHost::Ensure();  // its frames count the latency down
        // The latency is fixed here: sent at clock 10.0 with 0.4, the event is due at 10.4 even if
        // the mode or the settings change meanwhile.
        L().pending.push_back({L().clock + latency, std::move(deliver)});
        return;
    }
    // The main thread is blocked until the listeners return, so a listener that waits for the main
    // thread would hang both.
    C().WaitFor(C().Send(0, std::move(deliver)));
}

// Delivers an event to its listeners on the network's thread.
void Send(AdEvent event, std::function<void()> before = {}) {
    // `before` updates the unit ahead of the listeners, so one that asks IsReady on a Loaded event
    // already gets true.
    Dispatch([event = std::move(event), before = std::move(before)] {
        if (before) before();
        // The listeners are copied and called after the lock is released, as they may call
        // Subscribe, Unsubscribe or IsReady, which lock the same non-recursive mutex. One
        // unsubscribed during the delivery can therefore still get this event.
        std::vector<AdNetwork::Listener> targets;
        {
            std::lock_guard lock(S().mutex);
            for (auto& [id, sub] : S().listeners)
                if (sub.format == event.format && sub.kind == event.kind) targets.push_back(sub.listener);
        }
        for (auto& l : targets) l(event);
    });
}

void Verbose(const std::string& line) {
    if (L().verbose) Engine::Log::Info("ads: " + line);
}

// Whether a request succeeds, and why not, drawn on the main thread.
int DrawLoadOutcome() {
    const auto& s = L().settings;
    if (L().noHouseAds) return AdError::NO_FILL;
    switch (L().mode) {
        case AdMode::Off: return AdError::NO_FILL;
        case AdMode::Fail: return AdError::NETWORK;
        default: break;
    }
    if (s.loadFailureRate > 0 && Engine::Random::Value() < float(s.loadFailureRate)) return AdError::NETWORK;
    if (s.fillRate < 1 && Engine::Random::Value() >= float(s.fillRate)) return AdError::NO_FILL;
    return 0;
}

void SetUnit(const std::string& unitId, AdFormat format, bool loading, bool ready) {
    std::lock_guard lock(S().mutex);
    Unit& u = S().units[unitId];
    u.format = format;
    u.loading = loading;
    u.ready = ready;
}

// A banner is filled on the spot, without latency or an event. Before initialisation it stays
// empty, and a later refresh tries again.
void LoadBannerAd() {
    Local& l = L();
    l.banner.filled = S().initialized && DrawLoadOutcome() == 0;
}

}  // namespace

// The match is exact, upper and lower case included: "Off" yields nothing.
std::optional<AdMode> ParseAdMode(std::string_view name) {
    if (name == "normal") return AdMode::Normal;
    if (name == "off") return AdMode::Off;
    if (name == "fail") return AdMode::Fail;
    if (name == "instant") return AdMode::Instant;
    return std::nullopt;
}

const char* ToString(AdMode mode) {
    switch (mode) {
        case AdMode::Normal: return "normal";
        case AdMode::Off: return "off";
        case AdMode::Fail: return "fail";
        case AdMode::Instant: return "instant";
    }
    return "normal";
}

// Settings are read when they are used, so a change reaches the next request; an ad already on
// screen keeps the length it was given in Show.
void AdNetwork::Configure(const AdNetworkSettings& settings) { L().settings = settings; }
const AdNetworkSettings& AdNetwork::Settings() { return L().settings; }
void AdNetwork::SetMode(AdMode mode) { L().mode = mode; }
void AdNetwork::ReserveBannerStrip() { AdNetworkHost::BannerShown(L().mode != AdMode::Off); }
AdMode AdNetwork::Mode() { return L().mode; }
void AdNetwork::SetHouseAds(std::vector<std::string> ids) {
    // Must come before the move below, which takes the contents of `ids`.
    L().noHouseAds = ids.empty();
    L().houseAdIds = std::move(ids);
    L().houseAds = std::max<int>(1, int(L().houseAdIds.size()));
}

std::string AdNetwork::HouseAdId(int index) {
    const auto& ids = L().houseAdIds;
    if (ids.empty() || index < 0) return "";
    // Indices past the end wrap around: with 3 ids, index 4 gives the second one.
    return ids[size_t(index) % ids.size()];
}

void AdNetwork::SetVerboseLogging(bool on) { L().verbose = on; }
bool AdNetwork::VerboseLogging() { return L().verbose; }

// The listener is called only if it is registered before the initialized event is delivered; a
// later caller has to ask IsInitialized instead.
AdNetwork::SubscriptionId AdNetwork::OnSdkInitialized(std::function<void()> listener) {
    std::lock_guard lock(S().mutex);
    SubscriptionId id = ++S().nextId;
    S().initListeners[id] = std::move(listener);
    return id;
}

void AdNetwork::SetSdkKey(const std::string& key) { L().sdkKey = key; }

bool AdNetwork::IsValidSdkKey(std::string_view key) {
    if (key.size() != SDK_KEY_LENGTH) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

void AdNetwork::InitializeSdk() {
    Local& l = L();
    // `initializing` stays set after success, so further calls do nothing until Reset. A refused
    // key returns before it is set, so a new key can be tried.
    if (l.initializing || IsInitialized()) return;
    if (!IsValidSdkKey(l.sdkKey)) {
        // The key is a secret of the build: say what is wrong with it, never what it is.
        Engine::Log::Error("ads: the SDK key must be " + std::to_string(SDK_KEY_LENGTH) +
                           " letters, digits, '-' or '_' (got " + std::to_string(l.sdkKey.size()) +
                           " characters); ads stay off");
        return;
    }
    l.initializing = true;
    AdNetworkHost::Ensure();
    Verbose(std::string("initializing (") + ToString(l.mode) + ")");
    Dispatch([] {
        std::vector<std::function<void()>> targets;
        {
            std::lock_guard lock(S().mutex);
            // Set before the listeners run, so they can already count on IsInitialized.
            S().initialized = true;
            for (auto& [id, f] : S().initListeners) targets.push_back(f);
        }
        for (auto& f : targets)
            if (f) f();
    }, InitLatency());
}

bool AdNetwork::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

AdNetwork::SubscriptionId AdNetwork::Subscribe(AdFormat format, AdEventKind kind, Listener listener) {
    std::lock_guard lock(S().mutex);
    SubscriptionId id = ++S().nextId;
    S().listeners[id] = Subscription{format, kind, std::move(listener)};
    return id;
}

void AdNetwork::Unsubscribe(SubscriptionId id) {
    std::lock_guard lock(S().mutex);
    S().listeners.erase(id);
    S().initListeners.erase(id);
}

void AdNetwork::Load(AdFormat format, const std::string& unitId) {
    if (format == AdFormat::Banner) return;
    {
        std::lock_guard lock(S().mutex);
        auto it = S().units.find(unitId);
        if (it != S().units.end() && it->second.loading) return;  // one request at a time per unit
    }
    // The outcome is drawn at the request, so a change of mode during the latency does not alter
    // it. Without initialisation the caller still gets its LoadFailed event.
    const int error = IsInitialized() ? DrawLoadOutcome() : AdError::NOT_INITIALIZED;
    // An ad that is already there stays ready while the new request runs; afterwards `ready`
    // follows the result of that request alone.
    SetUnit(unitId, format, true, IsReady(format, unitId));
    Verbose("load " + unitId);
    AdEvent e{format, error == 0 ? AdEventKind::Loaded : AdEventKind::LoadFailed, unitId, error};
    Send(e, [unitId, format, error] { SetUnit(unitId, format, false, error == 0); });
}

bool AdNetwork::IsReady(AdFormat format, const std::string& unitId) {
    std::lock_guard lock(S().mutex);
    auto it = S().units.find(unitId);
    // The format has to match too: a unit loaded as an interstitial is not ready as a rewarded ad.
    return it != S().units.end() && it->second.format == format && it->second.ready;
}

void AdNetwork::Show(AdFormat format, const std::string& unitId) {
    if (format == AdFormat::Banner) return;
    Local& l = L();
    Verbose("show " + unitId);
    // One full-screen ad at a time. A unit refused because another ad is showing keeps its own ad
    // ready for later.
    if (l.overlay || !IsReady(format, unitId)) {
        Send({format, AdEventKind::DisplayFailed, unitId, AdError::NOT_READY});
        return;
    }
    // This comes before the draw for a display failure, so a failed display also costs the ad and
    // needs a new Load.
    SetUnit(unitId, format, false, false);  // a shown ad is used up
    const double failRate = L().settings.displayFailureRate;
    if (failRate > 0 && Engine::Random::Value() < float(failRate)) {
        Send({format, AdEventKind::DisplayFailed, unitId, AdError::DISPLAY});
        return;
    }
    AdOverlayState o;
    o.format = format;
    o.unitId = unitId;
    o.houseAd = Engine::Random::Range(0, l.houseAds);
    o.length = format == AdFormat::Rewarded ? std::max(0.0, l.settings.videoSeconds)
                                             : std::max(0.0, l.settings.closeDelaySeconds);
    // A video can be closed at any time (forfeiting the reward); an interstitial after its delay.
    o.closeActive = format == AdFormat::Rewarded || o.length <= 0;
    // In place before Displayed is sent, since without latency the listeners run inside that call.
    l.overlay = o;
    AdNetworkHost::Ensure();
    Send({format, AdEventKind::Displayed, unitId, 0});
    // A video of length 0 earns its reward now instead of at the next frame; a tick of 0 moves no
    // clock.
    if (format == AdFormat::Rewarded && o.length <= 0) Tick(0);
}

// There is one banner: a second call replaces the unit id, and the other banner calls ignore ids
// that differ from it. It stays hidden until ShowBanner.
void AdNetwork::CreateBanner(const std::string& unitId, BannerPosition) {
    Local& l = L();
    l.bannerUnit = unitId;
    l.banner.created = true;
    AdNetworkHost::Ensure();
    LoadBannerAd();
}

void AdNetwork::SetBannerBackgroundColor(const std::string& unitId, Engine::Color color) {
    if (unitId == L().bannerUnit) L().banner.background = color;
}

void AdNetwork::StartBannerAutoRefresh(const std::string& unitId) {
    if (unitId == L().bannerUnit) L().bannerRefreshing = true;
}

void AdNetwork::ShowBanner(const std::string& unitId) {
    Local& l = L();
    // Off, the network never fills: no empty strip under the game.
    if (!l.banner.created || unitId != l.bannerUnit || l.mode == AdMode::Off) return;
    l.banner.shown = true;
    AdNetworkHost::BannerShown(true);
}

void AdNetwork::HideBanner(const std::string& unitId) {
    Local& l = L();
    // Unlike ShowBanner this does not look at the mode, so a banner shown earlier can still be
    // taken down after switching to Off.
    if (!l.banner.created || unitId != l.bannerUnit) return;
    l.banner.shown = false;
    AdNetworkHost::BannerShown(false);
}

const AdBannerState& AdNetwork::Banner() { return L().banner; }
const std::optional<AdOverlayState>& AdNetwork::Overlay() { return L().overlay; }

bool AdNetwork::CloseOverlay() {
    Local& l = L();
    if (!l.overlay || !l.overlay->closeActive) return false;
    // Copied because the overlay is cleared before Hidden is sent, and the event still needs its
    // format and unit.
    AdOverlayState closed = *l.overlay;
    l.overlay.reset();
    Verbose("closed " + closed.unitId + (closed.format == AdFormat::Rewarded && !closed.rewarded ? " early" : ""));
    Send({closed.format, AdEventKind::Hidden, closed.unitId, 0});
    return true;
}

void AdNetwork::ClickOverlay() {
    if (const auto& o = L().overlay) Send({o->format, AdEventKind::Clicked, o->unitId, 0});
}

void AdNetwork::Tick(double dt) {
    Local& l = L();
    l.clock += dt;
    if (!l.pending.empty()) {
        std::vector<Local::Pending> due;
        // Splits off the due events behind the waiting ones, both in sending order. The small
        // tolerance absorbs rounding: ten ticks of 0.1 add up to 0.9999999999999999, which must
        // still deliver an event due at 1.0.
        auto split = std::stable_partition(l.pending.begin(), l.pending.end(),
                                           [&](const Local::Pending& p) { return p.due > l.clock + 1e-9; });
        std::move(split, l.pending.end(), std::back_inserter(due));
        l.pending.erase(split, l.pending.end());
        for (auto& p : due) C().WaitFor(C().Send(0, std::move(p.deliver)));
    }
    if (l.banner.created && l.bannerRefreshing) {
        l.bannerClock += dt;
        const double every = l.settings.bannerRefreshSeconds;
        if (every > 0 && l.bannerClock >= every) {
            // Starts from zero without carrying the excess over, so one tick of 65 seconds at an
            // interval of 30 makes one refresh, not two.
            l.bannerClock = 0;
            const bool had = l.banner.filled;
            LoadBannerAd();
            // Moves on only when a new ad replaces an old one, so the first fill shows ad 0; with
            // 3 ads, 2 is followed by 0.
            if (l.banner.filled && had) l.banner.houseAd = (l.banner.houseAd + 1) % l.houseAds;
            // A refresh that does not fill keeps the ad that was there.
            if (had && !l.banner.filled) l.banner.filled = true;
        }
    }
    if (!l.overlay) return;
    AdOverlayState& o = *l.overlay;
    o.elapsed += dt;
    if (o.format == AdFormat::Interstitial) {
        if (o.elapsed >= o.length) o.closeActive = true;
    } else if (!o.rewarded && o.elapsed >= o.length) {
        // Guards against a second reward, since `elapsed` keeps growing while the finished video
        // stays open.
        o.rewarded = true;
        Send({o.format, AdEventKind::RewardReceived, o.unitId, 0});
    }
}

double AdNetwork::NextDue() {
    const Local& l = L();
    if (l.overlay) return 0;
    double due = std::numeric_limits<double>::infinity();
    // An event due at 10.4 gives 0.3 at clock 10.1; one already overdue gives 0, not a negative
    // wait.
    for (const auto& p : l.pending) due = std::min(due, std::max(0.0, p.due - l.clock));
    // A hidden banner does not wake the game loop, though Tick still refreshes it in frames that
    // run anyway.
    if (l.banner.created && l.banner.shown && l.bannerRefreshing && l.settings.bannerRefreshSeconds > 0)
        due = std::min(due, std::max(0.0, l.settings.bannerRefreshSeconds - l.bannerClock));
    return due;
}

// Covers the thread's queue only: events still waiting out their latency need Tick to hand them
// over first.
void AdNetwork::WaitIdle() { C().WaitIdle(); }

void AdNetwork::Reset() {
    // The thread ends first, so no delivery touches the tables while they are emptied. `nextId` is
    // kept, so an id from before the reset cannot remove a newer listener.
    C().Stop();
    {
        std::lock_guard lock(S().mutex);
        S().units.clear();
        S().listeners.clear();
        S().initListeners.clear();
        S().initialized = false;
    }
    L() = Local{};
    AdNetworkHost::BannerShown(false);
}

}  // namespace Platform
