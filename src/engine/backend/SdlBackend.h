#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/DrawBatches.h"
#include "engine/backend/WindowPlacement.h"

namespace Engine {

// Which of SDL's renderers draws the window.
enum class RendererChoice {
    Auto,      // the GPU one when OpenGL runs on hardware, else the software one
    Software,  // SDL's software renderer, presented without OpenGL
    Gpu,       // SDL's accelerated renderer (the software one only when that cannot be made)
};

struct SdlOptions {
    std::string title = "Word Island";
    int width = 540;
    int height = 960;
    bool offscreen = false;     // SDL's offscreen video driver, no window on screen
    float fixedFrameTime = 0;   // > 0: a virtual clock with this step (offscreen runs)
    bool audio = true;
    // Solid shapes at least this opaque (0..255) are drawn without blending; 256 blends all.
    int opaqueAlpha = 245;
    RendererChoice renderer = RendererChoice::Auto;  // windows only; offscreen runs draw in software
    // Windows only: open fitted to the display (width and height are then the size when no
    // display is known), or where `restore` was when it still shows on a display.
    bool fitToDisplay = false;
    std::optional<ScreenRect> restore;
    bool restorePositioned = false;
    bool fullscreen = false;  // start in full screen
    std::string iconPath;     // a PNG for the window's icon ("": none)
    // In the software renderer's window surface, draw and present only what changed since the
    // last frame (false: every frame whole).
    bool partialRedraw = true;
};

// No display to open a window on: SDL found only its offscreen or dummy driver, and the run did
// not ask for either (neither `offscreen` nor SDL_VIDEODRIVER).
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A resizable window with SDL's renderer (the accelerated one where there is one).
class SdlBackend : public Backend {
public:
    // Throws std::runtime_error with SDL's message when the window cannot be made.
    explicit SdlBackend(const SdlOptions& options);
    ~SdlBackend() override;

    bool PollEvents(std::vector<InputEvent>& out) override;
    double Now() override;
    float FrameTime(float measured) override;
    float FrameTimeHint() const override { return _options.fixedFrameTime > 0 ? _options.fixedFrameTime : 1.0f / 60.0f; }
    bool Headless() const override { return _options.offscreen; }
    void WaitEvents(double seconds) override;
    Vector2 WindowSize() const override;
    void SetWindowSize(int width, int height) override;
    float DisplayDpi() const override;
    void SetTitle(const std::string& title) override;
    bool SetFullscreen(bool on) override;
    void SetCursor(CursorKind kind) override;
    void Render(const DrawList& list) override;
    void Present() override;
    // How the frames were drawn: whole, in part (what changed), or not at all (nothing changed);
    // and the pixels presented in all.
    struct RedrawStats {
        long long wholeFrames = 0, partialFrames = 0, unchangedFrames = 0;
        long long presentedPixels = 0;
    };
    RedrawStats Redraws() const;
    // The next frame is drawn and presented whole.
    void RedrawAll();
    // The rectangles the last frame drawn in part drew (none when nothing changed).
    const std::vector<Batching::PixelRect>& LastDamage() const;
    bool SaveScreenshot(const std::string& path) override;
    // The last rendered frame's pixels, RGBA8 rows from the top, window size.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    TextureInfo CreateTexture(int width, int height, const uint8_t* rgba) override;
    // In software the texels are written into the texture itself.
    TextureInfo CreateTexture(int width, int height, const TexelWriter& write) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    TextureInfo LoadImage(const std::vector<uint8_t>& fileBytes) override;
    TextureInfo LoadVectorImage(const std::vector<uint8_t>& fileBytes, int width, int height) override;
    // SDL_image's rasteriser, in bands on several threads (engine/backend/VectorRaster.h).
    bool RasterizeVector(const std::vector<uint8_t>& fileBytes, int width, int height, RgbaImage& out) const override;
    std::string RasterizerName() const override;

    // The window as it is when not full screen: its size, and its position where the desktop
    // tells it (window units).
    WindowPlace WindowedPlace() const;
    // Whether the window is minimised or hidden.
    bool WindowHidden() const;

    const char* RendererName() const;
    // True when drawing goes through SDL's software renderer.
    bool SoftwareRenderer() const;
    // Wakes a PollEvents/WaitEvents of the main thread from any thread (an SDL user event).
    static void Wake();

private:
    void CreateRenderer();
    void RememberWindowed();
    // Full screen done by the backend where no window manager does it.
    bool SetOwnFullscreen(bool on);
    struct Impl;
    std::unique_ptr<Impl> _impl;
    SdlOptions _options;
    double _virtualClock = 0;
};

}  // namespace Engine
