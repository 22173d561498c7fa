#include "engine/backend/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "engine/MainThread.h"

namespace Engine {

struct HeadlessBackend::Wakeup {
    std::mutex mutex;
    std::condition_variable changed;
    bool woken = false;
};

HeadlessBackend::HeadlessBackend(float frameTime, Vector2 windowSize)
    : _step(frameTime), _size(windowSize), _wakeup(std::make_shared<Wakeup>()) {
    // The lambda holds its own reference to the wakeup state, so a call still running on another
    // thread while the backend is destroyed finds the mutex alive.
    MainThread::SetWaker([w = _wakeup] {
        std::lock_guard lock(w->mutex);
        w->woken = true;
        w->changed.notify_all();
    });
}

HeadlessBackend::~HeadlessBackend() { MainThread::SetWaker({}); }

void HeadlessBackend::WaitEvents(double seconds) {
    if (!_pending.empty() || HasInjected() || _quit) return;
    std::unique_lock lock(_wakeup->mutex);
    // A post that came before this wait is remembered in the flag; it is consumed here, and
    // neither the clock nor the counters move.
    if (std::exchange(_wakeup->woken, false)) return;
    if (std::isfinite(seconds)) {
        _clock += seconds;
        _waited += seconds;
        _waitedTotal += seconds;
        ++_timedWaits;
        return;
    }
    // Nothing scheduled: only another thread can end this wait. A test that never posts gets
    // its frame back after a while, counted as unended.
    if (_wakeup->changed.wait_for(lock, std::chrono::seconds(10), [&] { return _wakeup->woken; }))
        ++_wokenWaits;
    else
        ++_unendedWaits;
    _wakeup->woken = false;
}

bool HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    TakeInjected(out);
    while (!_pending.empty()) {
        out.push_back(std::move(_pending.front()));
        _pending.pop_front();
    }
    return !_quit;
}

float HeadlessBackend::FrameTime(float) {
    _clock += _step;
    // The wait is already in the clock, so only the returned step carries it: after a 0.5 s wait,
    // a 0.25 s step returns 0.75 while the clock gains 0.25 here.
    float t = _step + float(_waited);
    _waited = 0;
    return t;
}

TextureInfo HeadlessBackend::CreateTexture(int width, int height, const uint8_t*) {
    TextureId id = _nextTexture++;
    _textures[id] = {float(width), float(height)};
    return {id, width, height};
}

TextureInfo HeadlessBackend::LoadImage(const std::vector<uint8_t>& fileBytes) {
    // Reads the PNG header for the size; the pixels are not needed without a screen.
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes hold the 8-byte signature, the first chunk's length and type, and the big-endian
    // width at 16 and height at 20.
    if (fileBytes.size() < 24 || !std::equal(sig, sig + 8, fileBytes.begin())) return {};
    auto be32 = [&](size_t o) {
        return int(fileBytes[o] << 24 | fileBytes[o + 1] << 16 | fileBytes[o + 2] << 8 | fileBytes[o + 3]);
    };
    return CreateTexture(be32(16), be32(20), nullptr);
}

TextureInfo HeadlessBackend::LoadVectorImage(const std::vector<uint8_t>& fileBytes, int width, int height) {
    // No rasteriser here: the document must at least be a whole <svg> element with a size, and the
    // texture takes the size asked for (or the document's own).
    if (!IsVectorImage(fileBytes) || width < 0 || height < 0) return {};
    std::string text(fileBytes.begin(), fileBytes.end());
    size_t open = text.find("<svg");
    if (text.find("</svg>", open) == std::string::npos) return {};
    size_t tagEnd = text.find('>', open);
    std::string tag = text.substr(open, tagEnd == std::string::npos ? std::string::npos : tagEnd - open);
    auto attribute = [&](const char* name) {
        std::string key = std::string(" ") + name + "=\"";
        size_t at = tag.find(key);
        return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + key.size());
    };
    double ownWidth = attribute("width"), ownHeight = attribute("height");
    if (ownWidth <= 0 || ownHeight <= 0) return {};
    ++_vectorRasters;
    if (width == 0 || height == 0) return CreateTexture(int(std::ceil(ownWidth)), int(std::ceil(ownHeight)), nullptr);
    double scale = std::min(width / ownWidth, height / ownHeight);
    int w = std::max(1, int(std::ceil(ownWidth * scale))), h = std::max(1, int(std::ceil(ownHeight * scale)));
    // Within a pixel of the box, the box (as SdlBackend snaps it).
    if (std::abs(w - width) <= 1 && std::abs(h - height) <= 1) {
        w = width;
        h = height;
    }
    return CreateTexture(w, h, nullptr);
}

}  // namespace Engine
