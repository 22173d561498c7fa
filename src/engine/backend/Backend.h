#pragma once
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Input.h"

namespace Engine {

// The mouse pointer's shapes the game uses.
enum class CursorKind { Arrow, Hand };

struct TextureInfo {
    TextureId id = 0;
    int width = 0, height = 0;
};

// RGBA8 texels, row-major from the top, `width` a row.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// What the engine needs of a platform: events in, a clock, drawing out. No SDL type crosses it.
class Backend {
public:
    Backend() : _serial(++s_serials) {}
    virtual ~Backend() = default;
    // Tells backends apart even when a new one lands at a freed one's address.
    uint64_t Serial() const { return _serial; }
    // Appends this frame's events; returns false once the window was closed.
    virtual bool PollEvents(std::vector<InputEvent>& out) = 0;
    // Queues a synthetic event (scripted play) for the next PollEvents.
    void Inject(InputEvent e) { _injected.push_back(std::move(e)); }
    // Seconds of the backend's clock.
    virtual double Now() = 0;
    // The frame time to use for this frame given the real time since the last one
    // (a headless backend returns its fixed step).
    virtual float FrameTime(float measured) { return measured; }
    // The usual frame step: the fixed one of a virtual clock, else 1/60 s.
    virtual float FrameTimeHint() const { return 1.0f / 60.0f; }
    virtual bool Headless() const = 0;
    // Waits until an event is queued or `seconds` have passed (infinity: until an event); returns
    // at once when events are queued already. A backend on a virtual clock does not wait.
    virtual void WaitEvents(double seconds) { (void)seconds; }
    virtual Vector2 WindowSize() const = 0;
    virtual void SetWindowSize(int width, int height) { (void)width; (void)height; }
    // Dots per inch of the display the window is on; 0 when the platform reports none.
    virtual float DisplayDpi() const { return 0; }
    // The part of the window clear of notches and rounded corners, in window pixels with the
    // origin at the lower left (as phones report it): the whole window unless the platform says
    // otherwise.
    virtual Rect SafeArea() const {
        const Vector2 s = WindowSize();
        return {0, 0, s.x, s.y};
    }

    // The window's title; a backend without a window only keeps it.
    virtual void SetTitle(const std::string& title) { _title = title; }
    const std::string& Title() const { return _title; }
    // Desktop full screen (the canvas letter-boxed in it as in any window); a backend without a
    // window only keeps the choice. Returns whether the window is in the asked state.
    virtual bool SetFullscreen(bool on) {
        _fullscreen = on;
        return true;
    }
    bool Fullscreen() const { return _fullscreen; }
    // The mouse pointer's shape over the window; a backend without a window only keeps it.
    virtual void SetCursor(CursorKind kind) { _cursor = kind; }
    CursorKind Cursor() const { return _cursor; }

    virtual void Render(const DrawList& list) { (void)list; }
    virtual void Present() {}
    // Writes the last rendered frame as PNG.
    virtual bool SaveScreenshot(const std::string& path) { (void)path; return false; }

    // RGBA8 pixels, row-major from the top; nullptr: every texel transparent black.
    virtual TextureInfo CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // A texture whose RGBA8 texels `write` puts in memory the backend hands it, rows `stride`
    // bytes apart (so a big one needs no copy of its own first); id 0, and no texture, when
    // `write` returns false.
    using TexelWriter = std::function<bool(uint8_t* rgba, size_t stride)>;
    virtual TextureInfo CreateTexture(int width, int height, const TexelWriter& write) {
        if (width <= 0 || height <= 0) return {};
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        if (!write(rgba.data(), size_t(width) * 4)) return {};
        return CreateTexture(width, height, rgba.data());
    }
    virtual void UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // Decodes an image file (PNG) to a texture; id 0 on failure.
    virtual TextureInfo LoadImage(const std::vector<uint8_t>& fileBytes) = 0;
    // Rasterises an SVG to fit width × height pixels, keeping its aspect (0 × 0: its own size);
    // id 0 when it cannot be read.
    virtual TextureInfo LoadVectorImage(const std::vector<uint8_t>& fileBytes, int width, int height) {
        (void)fileBytes;
        (void)width;
        (void)height;
        return {};
    }
    // The texels LoadVectorImage would make of an SVG, without a renderer: any thread may call it.
    // False when this backend has no rasteriser of its own or the document cannot be read.
    virtual bool RasterizeVector(const std::vector<uint8_t>& fileBytes, int width, int height, RgbaImage& out) const {
        (void)fileBytes;
        (void)width;
        (void)height;
        (void)out;
        return false;
    }
    // Names the rasteriser RasterizeVector draws with (empty: none); rasters kept from another
    // one are not used.
    virtual std::string RasterizerName() const { return {}; }
    // A raster of art kept in its aspect that misses the box it was asked for by a pixel at most
    // (its rounding) becomes exactly that box, its last row or column repeated or cut, so that it
    // is copied one to one where it is drawn. RGBA8 rows of `width` texels; false: left as it is.
    static bool SnapToBox(std::vector<uint8_t>& rgba, int& width, int& height, int boxWidth, int boxHeight) {
        if (boxWidth <= 0 || boxHeight <= 0 || (width == boxWidth && height == boxHeight)) return false;
        if (std::abs(width - boxWidth) > 1 || std::abs(height - boxHeight) > 1 || width <= 0 || height <= 0) return false;
        std::vector<uint8_t> out(size_t(boxWidth) * size_t(boxHeight) * 4);
        for (int y = 0; y < boxHeight; ++y) {
            const uint8_t* row = rgba.data() + size_t(std::min(y, height - 1)) * size_t(width) * 4;
            uint8_t* dst = out.data() + size_t(y) * size_t(boxWidth) * 4;
            const int copied = std::min(width, boxWidth);
            std::memcpy(dst, row, size_t(copied) * 4);
            for (int x = copied; x < boxWidth; ++x) std::memcpy(dst + size_t(x) * 4, row + size_t(width - 1) * 4, 4);
        }
        rgba.swap(out);
        width = boxWidth;
        height = boxHeight;
        return true;
    }
    // Whether file bytes hold an SVG document (an "<svg" element near the start) rather than a bitmap.
    static bool IsVectorImage(const std::vector<uint8_t>& fileBytes) {
        std::string_view head(reinterpret_cast<const char*>(fileBytes.data()), std::min<size_t>(fileBytes.size(), 4096));
        return head.find("<svg") != std::string_view::npos;
    }

protected:
    void KeepFullscreen(bool on) { _fullscreen = on; }
    bool HasInjected() const { return !_injected.empty(); }
    // Hands the injected events over; backends call it from PollEvents.
    void TakeInjected(std::vector<InputEvent>& out) {
        for (auto& e : _injected) out.push_back(std::move(e));
        _injected.clear();
    }

private:
    std::vector<InputEvent> _injected;
    std::string _title;
    bool _fullscreen = false;
    CursorKind _cursor = CursorKind::Arrow;
    uint64_t _serial;
    inline static std::atomic<uint64_t> s_serials{0};
};

}  // namespace Engine
