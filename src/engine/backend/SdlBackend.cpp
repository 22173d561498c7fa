#include "engine/backend/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <stdexcept>

#include "engine/FileUtil.h"
#include "engine/FrameRequest.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/backend/GlProbe.h"
#include "engine/backend/DrawBatches.h"
#include "engine/backend/FrameDamage.h"
#include "engine/backend/SoftwareBlit.h"
#include "engine/backend/SoftwareCanvas.h"
#include "engine/backend/VectorRaster.h"
#include "engine/backend/X11Desktop.h"
#include "engine/backend/X11Title.h"

namespace Engine {

struct SdlBackend::Impl {
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SDL_Color mod{255, 255, 255, 255};  // colour and alpha modulation last set
        bool opaque = false;                 // every texel's alpha is 255
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // the blend mode last set
        // In software its texels are read in place (a streaming texture locked), and blits one
        // to one are done here, run by run.
        bool readable = false;
        SoftwareBlit::TexelRuns runs;
        // Opaque texels drawn without fading copy instead of blending: far cheaper in software.
        void Blend(bool copyWhenOpaque, Uint8 alpha) {
            SDL_BlendMode want = copyWhenOpaque && opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (want == blend) return;
            SDL_SetTextureBlendMode(texture, want);
            blend = want;
        }
    };
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Cursor* handCursor = nullptr;  // made when first asked for
    std::unordered_map<TextureId, Texture> textures;
    TextureId nextTexture = 1;
    std::vector<SDL_Rect> rects;
    std::vector<uint8_t> convert;
    bool software = false;             // SDL's software renderer, drawing into the window surface
    SDL_Surface* surface = nullptr;    // that surface while a frame is drawn (32-bit, no locking)
    Batching::BatchList batches;       // the frame's draw list as batches
    SoftwareCanvas canvas;             // the surface, for what is drawn straight into it
    // What changed since the frame in the surface, and the surface it is in.
    FrameDamage damage;
    std::vector<Batching::PixelRect> damageRects;
    DrawList damagedPart;              // the triangles drawn in the damage
    const SDL_Surface* damageSurface = nullptr;
    const void* damagePixels = nullptr;
    int damageWidth = 0, damageHeight = 0;
    // What the next Present shows: everything, or these rectangles.
    bool presentWhole = true;
    std::vector<SDL_Rect> presentRects;
    RedrawStats stats;
    int opaqueAlpha = 245;

    // Takes the window surface for this frame when it can be written directly.
    bool UseSurface();
    // Whether a blit batch is drawn one to one into the surface by the canvas (else by SDL).
    bool Direct(const Texture& tex, const Batching::Batch& b) const;
    // A blit batch one to one into the surface, by the canvas; false: left to SDL.
    bool BlitDirect(Texture& tex, const Batching::Batch& b);
    // The batches in order; with a `limit`, only the pixels inside it.
    void DrawBatches(bool inMemory, const Batching::PixelRect* limit);
    // Grows `damage` so that each batch SDL draws itself that it touches lies whole inside one of
    // its rectangles. Whether it grew.
    bool CoverSdlDrawing(std::vector<Batching::PixelRect>& damage);
    // The batches of `list` (all of its triangles, or those `damage` selects).
    void Batch(const DrawList& list, bool inMemory, int width, int height);
    // A blit the software renderer has to scale (and filter), named once per texture and sizes
    // at --verbose: art is meant to be rasterised at the size it is drawn.
    void NoteScaled(const Batching::Batch& b);
    std::set<std::tuple<TextureId, int, int, int, int>> scaledNoted;
    // Reads a software texture's texels in place and (re)builds its runs for rows [y0, y1).
    // `expected` gives row y's texels as written (none: not checked).
    void ReadTexels(Texture& tex, int y0, int y1, const std::function<const uint8_t*(int y)>& expected);
    Uint64 start = 0;
    float pixelScaleX = 1, pixelScaleY = 1;  // renderer pixels per window unit (high DPI)
    std::string rendererName;
    WindowPlace windowed;              // the window's place when it was last not full screen
    bool ownFullscreen = false;        // full screen done here, with no window manager
    bool hidden = false;               // minimised or hidden
};

// The largest staging buffer kept between texture uploads (a glyph's, not a window-sized art's).
constexpr size_t KEPT_STAGING_BYTES = size_t(256) * 1024;

// The event type that wakes the main thread (registered once per SDL start; 0: none).
static std::atomic<Uint32> s_wakeEvent{0};

static Key ToKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_F11: return Key::F11;
        case SDLK_F1: return Key::F1;
        default: break;
    }
    if (key >= SDLK_0 && key <= SDLK_9) return Key(int(Key::Digit0) + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Key(int(Key::Digit1) + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return Key::Digit0;
    if (key >= SDLK_a && key <= SDLK_z) return Key(int(Key::A) + (key - SDLK_a));
    return Key::Other;
}

SdlBackend::SdlBackend(const SdlOptions& options) : _impl(std::make_unique<Impl>()), _options(options) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_Init(flags) != 0) {
        std::string err = SDL_GetError();
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!options.offscreen && (!display || !*display) && (!wayland || !*wayland))
            throw NoDisplayError("SDL found no display (" + err + ")");
        throw std::runtime_error("SDL could not start: " + err);
    }
    // Without a display SDL falls back to drawing offscreen: a game nobody can see.
    if (!options.offscreen) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const bool hidden = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (hidden && !(asked && *asked)) {
            SDL_Quit();
            throw NoDisplayError("SDL found no display, only its offscreen driver");
        }
    }
    IMG_Init(IMG_INIT_PNG);
    Uint32 wflags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) wflags |= SDL_WINDOW_HIDDEN;
    WindowPlace place{{0, 0, options.width, options.height}, false};
    float dpi = 0;
    if (options.fitToDisplay && !options.offscreen) {
        // Usable bounds leave out panels and docks; the density scales the smallest window.
        std::vector<DisplayArea> displays;
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect b{};
            if (SDL_GetDisplayUsableBounds(i, &b) != 0 && SDL_GetDisplayBounds(i, &b) != 0) continue;
            float ddpi = 0;
            if (SDL_GetDisplayDPI(i, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
            displays.push_back({{b.x, b.y, b.w, b.h}, ddpi});
        }
        WindowRequest request;
        request.baseWidth = options.width;
        request.baseHeight = options.height;
        request.aspect = float(options.width) / float(options.height);
        request.saved = options.restore;
        request.savedPositioned = options.restorePositioned;
        place = WindowPlacement::Place(request, displays);
        if (!displays.empty()) dpi = displays[0].dpi;
    }
    const int x = place.positioned ? place.rect.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = place.positioned ? place.rect.y : int(SDL_WINDOWPOS_CENTERED);
    _impl->window = SDL_CreateWindow(options.title.c_str(), x, y, place.rect.width, place.rect.height, wflags);
    if (!_impl->window) {
        std::string err = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("the window could not be opened: " + err);
    }
    const ScreenRect min = WindowPlacement::MinimumSize(dpi);
    SDL_SetWindowMinimumSize(_impl->window, std::min(min.width, place.rect.width), std::min(min.height, place.rect.height));
    RememberWindowed();
    if (!options.iconPath.empty()) {
        // Read as the assets are (a FIFO in its place is refused, never waited on), decoded from memory.
        std::vector<uint8_t> bytes;
        std::string problem;
        try {
            bytes = FileUtil::ReadRegularFile(options.iconPath, Resources::MAX_ART_BYTES);
        } catch (const FileError& e) {
            problem = e.what();
        }
        SDL_RWops* rw = problem.empty() ? SDL_RWFromConstMem(bytes.data(), int(bytes.size())) : nullptr;
        if (SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr) {
            SDL_SetWindowIcon(_impl->window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("the window's icon " + options.iconPath +
                         " cannot be read: " + (problem.empty() ? IMG_GetError() : problem));
        }
    }
    Backend::SetTitle(options.title);
    SetX11WindowTitle(_impl->window, options.title);
    CreateRenderer();
    if (!_impl->renderer) {
        std::string err = SDL_GetError();
        SDL_DestroyWindow(_impl->window);
        SDL_Quit();
        throw std::runtime_error("no renderer: " + err);
    }
    SDL_SetRenderDrawBlendMode(_impl->renderer, SDL_BLENDMODE_BLEND);
    SDL_StartTextInput();
    _impl->start = SDL_GetPerformanceCounter();
    s_wakeEvent = SDL_RegisterEvents(1);
    MainThread::SetWaker(&SdlBackend::Wake);
    if (options.fullscreen) SetFullscreen(true);
}

void SdlBackend::Wake() {
    Uint32 type = s_wakeEvent.load();
    if (type == 0 || type == Uint32(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

SdlBackend::~SdlBackend() {
    MainThread::SetWaker({});
    for (auto& [id, tex] : _impl->textures) SDL_DestroyTexture(tex.texture);
    if (_impl->handCursor) SDL_FreeCursor(_impl->handCursor);
    if (_impl->renderer) SDL_DestroyRenderer(_impl->renderer);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    IMG_Quit();
    SDL_Quit();
}

const char* SdlBackend::RendererName() const { return _impl->rendererName.c_str(); }
bool SdlBackend::SoftwareRenderer() const { return _impl->software; }

void SdlBackend::CreateRenderer() {
    Uint64 begin = SDL_GetPerformanceCounter();
    std::string why;
    RendererChoice choice = _options.offscreen ? RendererChoice::Software : _options.renderer;
    if (_options.offscreen) {
        why = "offscreen";
    } else if (choice == RendererChoice::Software) {
        why = "--renderer software";
    } else if (choice == RendererChoice::Auto) {
        why = GlProbe::SoftwareBeforeCreation(_impl->window);
        if (!why.empty()) choice = RendererChoice::Software;
    }
    if (choice != RendererChoice::Software) {
        _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_impl->renderer) {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
        } else if (std::string gl = GlProbe::RendererString(_impl->renderer);
                   choice == RendererChoice::Auto && GlProbe::IsSoftwareRenderer(gl)) {
            SDL_DestroyRenderer(_impl->renderer);
            _impl->renderer = nullptr;
            why = "OpenGL runs in software (" + gl + ")";
        } else if (!gl.empty()) {
            why = "OpenGL: " + gl;
        }
    }
    if (!_impl->renderer) {
        // Presenting through OpenGL would bring the CPU's GL emulation back in: SDL's window
        // surface goes straight to the display.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_impl->renderer) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_impl->renderer, &info) == 0) {
        _impl->rendererName = info.name;
        _impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    double ms = double(SDL_GetPerformanceCounter() - begin) * 1000.0 / double(SDL_GetPerformanceFrequency());
    char took[32];
    std::snprintf(took, sizeof took, "%.1f ms", ms);
    Log::Info("renderer: " + _impl->rendererName + (why.empty() ? "" : ", " + why) + "; chosen and made in " + took);
}

double SdlBackend::Now() {
    if (_options.fixedFrameTime > 0) return _virtualClock;
    return double(SDL_GetPerformanceCounter() - _impl->start) / double(SDL_GetPerformanceFrequency());
}

float SdlBackend::FrameTime(float measured) {
    if (_options.fixedFrameTime > 0) {
        _virtualClock += _options.fixedFrameTime;
        return _options.fixedFrameTime;
    }
    return measured;
}

Vector2 SdlBackend::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return {float(w), float(h)};
}

void SdlBackend::SetWindowSize(int width, int height) { SDL_SetWindowSize(_impl->window, width, height); }

float SdlBackend::DisplayDpi() const {
    // The diagonal density of the window's display; drivers without one (offscreen) report an error.
    const int display = SDL_GetWindowDisplayIndex(_impl->window);
    float ddpi = 0;
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) return 0;
    return ddpi;
}

bool SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    bool open = true;
    TakeInjected(out);
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(_impl->window, &ww, &wh);
    SDL_GetRendererOutputSize(_impl->renderer, &pw, &ph);
    float sx = ww > 0 ? float(pw) / float(ww) : 1, sy = wh > 0 ? float(ph) / float(wh) : 1;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        InputEvent e;
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                e.type = InputEvent::Type::Quit;
                out.push_back(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) break;
                e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
                e.position = {ev.button.x * sx, ev.button.y * sy};
                out.push_back(e);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                e.type = InputEvent::Type::PointerMove;
                e.position = {ev.motion.x * sx, ev.motion.y * sy};
                out.push_back(e);
                break;
            case SDL_MOUSEWHEEL:
                e.type = InputEvent::Type::Wheel;
                e.wheel = {ev.wheel.preciseX, ev.wheel.preciseY};
                {
                    int mx, my;
                    SDL_GetMouseState(&mx, &my);
                    e.position = {mx * sx, my * sy};
                }
                out.push_back(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                         : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                   : InputEvent::Type::PointerMove;
                e.pointerId = 1 + int(ev.tfinger.fingerId & 0xffff);
                e.position = {ev.tfinger.x * float(pw), ev.tfinger.y * float(ph)};
                out.push_back(e);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                e.key = ToKey(ev.key.keysym.sym);
                e.alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                e.ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
                e.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
                out.push_back(e);
                break;
            case SDL_TEXTINPUT:
                e.type = InputEvent::Type::Text;
                e.text = ev.text.text;
                out.push_back(e);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_MOVED)
                    RememberWindowed();
                if (ev.window.event == SDL_WINDOWEVENT_LEAVE) {
                    e.type = InputEvent::Type::PointerLeave;
                    out.push_back(e);
                }
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
                    ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                    ev.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    const bool hidden = ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN;
                    if (hidden != _impl->hidden) {
                        _impl->hidden = hidden;
                        e.type = hidden ? InputEvent::Type::WindowHidden : InputEvent::Type::WindowShown;
                        out.push_back(e);
                    }
                }
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    e.type = InputEvent::Type::Resize;
                    out.push_back(e);
                }
                // The window's pixels are gone or new: draw them again even if nothing changed.
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                    _impl->damage.Invalidate();
                    FrameRequest::Repaint();
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void SdlBackend::SetTitle(const std::string& title) {
    Backend::SetTitle(title);
    SDL_SetWindowTitle(_impl->window, title.c_str());
    SetX11WindowTitle(_impl->window, title);
}

void SdlBackend::SetCursor(CursorKind kind) {
    if (kind == Cursor()) return;
    Backend::SetCursor(kind);
    if (kind == CursorKind::Hand) {
        if (!_impl->handCursor) _impl->handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        if (_impl->handCursor) SDL_SetCursor(_impl->handCursor);
    } else {
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

bool SdlBackend::SetFullscreen(bool on) {
    // The offscreen driver has no screen to fill: only the choice is kept.
    if (_options.offscreen) {
        KeepFullscreen(on);
        FrameRequest::Repaint();
        return true;
    }
    if (on && !Fullscreen()) RememberWindowed();
    // With no window manager SDL takes the screen's size for the window while the window stays
    // as it was: the game would be laid out for a screen it does not have.
    if (_impl->ownFullscreen || (on && X11WindowManagerRunning(_impl->window) == false)) return SetOwnFullscreen(on);
    if (SDL_SetWindowFullscreen(_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("full screen could not be switched: ") + SDL_GetError());
        return false;
    }
    KeepFullscreen(on);
    FrameRequest::Repaint();
    return true;
}

bool SdlBackend::SetOwnFullscreen(bool on) {
    SDL_Window* w = _impl->window;
    if (on) {
        const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
        SDL_Rect b{};
        if (SDL_GetDisplayBounds(display, &b) != 0) {
            Log::Error(std::string("full screen could not be switched: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, b.x, b.y);
        SDL_SetWindowSize(w, b.w, b.h);
    } else {
        const WindowPlace& back = _impl->windowed;
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowSize(w, back.rect.width, back.rect.height);
        if (back.positioned) SDL_SetWindowPosition(w, back.rect.x, back.rect.y);
        else SDL_SetWindowPosition(w, int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED));
    }
    _impl->ownFullscreen = on;
    Log::Info(std::string("full screen ") + (on ? "on" : "off") + " by the game itself: no window manager");
    KeepFullscreen(on);
    FrameRequest::Repaint();
    return true;
}

void SdlBackend::RememberWindowed() {
    if (Fullscreen() || _impl->ownFullscreen) return;
    const Uint32 flags = SDL_GetWindowFlags(_impl->window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    WindowPlace& p = _impl->windowed;
    SDL_GetWindowSize(_impl->window, &p.rect.width, &p.rect.height);
    SDL_GetWindowPosition(_impl->window, &p.rect.x, &p.rect.y);
    p.positioned = true;
}

WindowPlace SdlBackend::WindowedPlace() const { return _impl->windowed; }

bool SdlBackend::WindowHidden() const { return _impl->hidden; }

void SdlBackend::WaitEvents(double seconds) {
    if (_options.fixedFrameTime > 0) return;  // a virtual clock does not wait
    if (!std::isfinite(seconds)) {
        SDL_WaitEvent(nullptr);  // leaves the event queued for PollEvents
        return;
    }
    // Whole milliseconds, rounded up: waking a hair early would only wait again.
    double ms = std::ceil(seconds * 1000.0);
    if (ms >= 1) SDL_WaitEventTimeout(nullptr, int(std::min(ms, 3600000.0)));
}

void SdlBackend::Impl::ReadTexels(Texture& tex, int y0, int y1, const std::function<const uint8_t*(int y)>& expected) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex.texture, nullptr, &pixels, &pitch) != 0 || pitch < tex.width * 4) {
        tex.readable = false;
        return;
    }
    const auto* texels = static_cast<const uint32_t*>(pixels);
    if (expected) {
        // A renderer whose lock hands out a fresh buffer, not the texels, keeps its blits. Its first,
        // middle and last rows tell (a whole window-sized texture would cost milliseconds).
        tex.readable = true;
        for (int y : {y0, y0 + (y1 - y0) / 2, y1 - 1})
            if (const uint8_t* row = tex.readable && y >= y0 && y < y1 ? expected(y) : nullptr)
                tex.readable = std::memcmp(static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch), row,
                                           size_t(tex.width) * 4) == 0;
    }
    if (tex.readable) {
        if (tex.runs.height() != tex.height) tex.runs.Build(texels, pitch / 4, tex.width, tex.height);
        else tex.runs.UpdateRows(texels, pitch / 4, y0, y1);
    }
    SDL_UnlockTexture(tex.texture);
}

namespace {
SDL_Rect ToSdl(const Batching::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
Batching::Rgba Packed(SDL_Color c) { return Batching::Pack(c.r, c.g, c.b, c.a); }
}  // namespace

bool SdlBackend::Impl::UseSurface() {
    surface = software ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return false;
    const SDL_PixelFormat* f = surface->format;
    // Four bytes a pixel, eight bits a channel, no lock: the canvas writes it directly.
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) || f->Rloss || f->Gloss || f->Bloss) {
        surface = nullptr;
        return false;
    }
    canvas.Begin(static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h,
                 {f->Rshift, f->Gshift, f->Bshift, f->Amask}, batches);
    return true;
}

void SdlBackend::Impl::NoteScaled(const Batching::Batch& b) {
    if (!scaledNoted.insert({b.texture, b.src.w, b.src.h, b.rect.w, b.rect.h}).second) return;
    Log::Info("texture " + std::to_string(b.texture) + ": " + std::to_string(b.src.w) + "x" + std::to_string(b.src.h) +
              " texels drawn scaled to " + std::to_string(b.rect.w) + "x" + std::to_string(b.rect.h) +
              " pixels (the slow path of the software renderer)");
}

bool SdlBackend::Impl::BlitDirect(Texture& tex, const Batching::Batch& b) {
    if (!Direct(tex, b)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex.texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer);
    canvas.Blit({static_cast<const uint32_t*>(pixels), pitch / 4, &tex.runs}, tex.width, tex.height, b);
    SDL_UnlockTexture(tex.texture);
    return true;
}

bool SdlBackend::Impl::Direct(const Texture& tex, const Batching::Batch& b) const {
    return surface && tex.readable && SoftwareCanvas::OneToOne(b, tex.width, tex.height) &&
           (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888);
}

bool SdlBackend::Impl::CoverSdlDrawing(std::vector<Batching::PixelRect>& damage) {
    // What SDL draws itself (textured or shaded triangles, scaled copies) is drawn whole inside
    // one rectangle: a scaled copy cut by a clip takes other texels than the whole one does.
    using Batching::PixelRect;
    const int w = surface->w, h = surface->h;
    auto overlap = [](const PixelRect& a, const PixelRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    auto inside = [](const PixelRect& a, const PixelRect& in) {
        return a.x >= in.x && a.y >= in.y && a.x + a.w <= in.x + in.w && a.y + a.h <= in.y + in.h;
    };
    {
        bool grown = false;
        bool clipped = false;
        PixelRect clip;
        for (const Batching::Batch& b : batches.batches) {
            PixelRect area;
            if (b.kind == Batching::Batch::Kind::Clip) {
                clipped = b.clipped;
                clip = b.rect;
                continue;
            }
            if (b.kind == Batching::Batch::Kind::Blit) {
                auto it = textures.find(b.texture);
                if (it == textures.end() || Direct(it->second, b)) continue;
                area = b.rect;
            } else if (b.kind == Batching::Batch::Kind::Geometry) {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (uint32_t i = b.first; i < b.first + b.count; ++i) {
                    const Batching::Vertex& v = batches.vertices[size_t(batches.indices[i])];
                    x0 = std::min(x0, v.x);
                    y0 = std::min(y0, v.y);
                    x1 = std::max(x1, v.x);
                    y1 = std::max(y1, v.y);
                }
                if (!(x1 >= x0 && y1 >= y0)) continue;
                const auto cut = [](float v, int lo, int hi) { return int(std::clamp(v, float(lo), float(hi))); };
                area.x = cut(std::floor(x0) - 1, 0, w);
                area.y = cut(std::floor(y0) - 1, 0, h);
                area.w = cut(std::ceil(x1) + 1, 0, w) - area.x;
                area.h = cut(std::ceil(y1) + 1, 0, h) - area.y;
            } else {
                continue;
            }
            // What shows of it: inside the window and its clip.
            int ax0 = std::max(area.x, 0), ay0 = std::max(area.y, 0);
            int ax1 = std::min(area.x + area.w, w), ay1 = std::min(area.y + area.h, h);
            if (clipped) {
                ax0 = std::max(ax0, clip.x);
                ay0 = std::max(ay0, clip.y);
                ax1 = std::min(ax1, clip.x + clip.w);
                ay1 = std::min(ay1, clip.y + clip.h);
            }
            if (ax1 <= ax0 || ay1 <= ay0) continue;
            const PixelRect shown{ax0, ay0, ax1 - ax0, ay1 - ay0};
            bool touched = false, held = false;
            for (const PixelRect& d : damage) {
                touched = touched || overlap(shown, d);
                held = held || inside(shown, d);
            }
            if (!touched || held) continue;
            FrameDamage::AddRect(damage, shown, w, h);
            grown = true;
        }
        return grown;
    }
}

void SdlBackend::Impl::DrawBatches(bool inMemory, const Batching::PixelRect* limit) {
    SDL_Renderer* r = renderer;
    const Batching::BatchList& bl = batches;
    // SDL reads the batches' vertices in place: positions, colours (four bytes as SDL_Color) and
    // texture coordinates, each a vertex apart.
    const auto* bv = reinterpret_cast<const char*>(bl.vertices.data());
    const int stride = int(sizeof(Batching::Vertex));
    const auto* xy = reinterpret_cast<const float*>(bv + offsetof(Batching::Vertex, x));
    const auto* colors = reinterpret_cast<const SDL_Color*>(bv + offsetof(Batching::Vertex, r));
    const auto* uv = reinterpret_cast<const float*>(bv + offsetof(Batching::Vertex, u));
    static_assert(offsetof(Batching::Vertex, y) == offsetof(Batching::Vertex, x) + sizeof(float) &&
                  offsetof(Batching::Vertex, v) == offsetof(Batching::Vertex, u) + sizeof(float) &&
                  sizeof(SDL_Color) == 4 && offsetof(Batching::Vertex, a) == offsetof(Batching::Vertex, r) + 3);

    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // Nothing shows where the clip (cut to the part drawn) is empty.
    bool hidden = false;
    auto setClip = [&](bool clipped, Batching::PixelRect rect) {
        if (limit) {
            if (clipped) {
                const int x0 = std::max(rect.x, limit->x), y0 = std::max(rect.y, limit->y);
                const int x1 = std::min(rect.x + rect.w, limit->x + limit->w);
                const int y1 = std::min(rect.y + rect.h, limit->y + limit->h);
                rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            } else {
                rect = *limit;
            }
            clipped = true;
        }
        hidden = clipped && (rect.w <= 0 || rect.h <= 0);
        const SDL_Rect clip = ToSdl(rect);
        SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
        if (inMemory) canvas.SetClip(clipped, rect);
    };
    if (inMemory && limit) canvas.Limit(*limit);
    setClip(false, {});
    auto drawColor = [&](Batching::Rgba c, Uint8 alpha) {
        SDL_SetRenderDrawColor(r, Uint8(c >> 24), Uint8(c >> 16), Uint8(c >> 8), alpha);
    };
    for (const Batching::Batch& b : bl.batches) {
        if (hidden && b.kind != Batching::Batch::Kind::Clip) continue;
        switch (b.kind) {
            case Batching::Batch::Kind::Clear:
                if (inMemory) {
                    SDL_RenderFlush(r);
                    canvas.Fill(b.rect, b.color, 255, b.order);
                } else {
                    drawColor(b.color, Batching::AlphaOf(b.color));
                    SDL_RenderClear(r);
                }
                break;
            case Batching::Batch::Kind::Clip:
                setClip(b.clipped, b.rect);
                break;
            case Batching::Batch::Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, b.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                drawColor(b.color, b.blend ? b.alpha : 255);
                if (inMemory) {
                    // Straight into the surface: several times faster than SDL's own fill. SDL's
                    // queued drawing goes first, so the order stays.
                    SDL_RenderFlush(r);
                    for (uint32_t i = b.first; i < b.first + b.count; ++i)
                        canvas.Fill(bl.rects[i], b.color, b.blend ? b.alpha : 255, bl.rectOrders[i]);
                } else {
                    rects.clear();
                    for (uint32_t i = b.first; i < b.first + b.count; ++i) rects.push_back(ToSdl(bl.rects[i]));
                    SDL_RenderFillRects(r, rects.data(), int(rects.size()));
                }
                break;
            case Batching::Batch::Kind::Gradient:
                SDL_RenderFlush(r);
                canvas.Gradient(b);
                break;
            case Batching::Batch::Kind::Triangles:
                SDL_RenderFlush(r);
                canvas.Triangles(bl.triangles.data() + b.first, b.count, b.order);
                break;
            case Batching::Batch::Kind::Geometry: {
                SDL_Texture* tex = nullptr;
                if (b.texture) {
                    Texture& t = textures.at(b.texture);
                    tex = t.texture;
                    t.Blend(false, 255);
                }
                SDL_SetRenderDrawBlendMode(r, b.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_RenderGeometryRaw(r, tex, xy, stride, colors, stride, uv, stride, int(bl.vertices.size()),
                                      bl.indices.data() + b.first, int(b.count), int(sizeof(int)));
                break;
            }
            case Batching::Batch::Kind::Blit: {
                Texture& t = textures.at(b.texture);
                const SDL_Color want{Uint8(b.color >> 24), Uint8(b.color >> 16), Uint8(b.color >> 8), b.alpha};
                if (Packed(t.mod) != b.color) {
                    SDL_SetTextureColorMod(t.texture, want.r, want.g, want.b);
                    SDL_SetTextureAlphaMod(t.texture, want.a);
                    t.mod = want;
                }
                if (BlitDirect(t, b)) break;
                if (software && (b.src.w != b.rect.w || b.src.h != b.rect.h)) NoteScaled(b);
                t.Blend(true, b.alpha);
                const SDL_Rect src = ToSdl(b.src), dst = ToSdl(b.rect);
                SDL_RenderCopy(r, t.texture, &src, &dst);
                break;
            }
        }
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlBackend::Impl::Batch(const DrawList& list, bool inMemory, int width, int height) {
    Batching::Options o;
    o.opaqueAlpha = opaqueAlpha;
    o.rectangles = software;
    o.inMemory = inMemory;
    o.width = width;
    o.height = height;
    Batching::Build(list, o, [&](TextureId id, int& w, int& h) {
        auto it = textures.find(id);
        if (it == textures.end()) return false;
        w = it->second.width;
        h = it->second.height;
        return true;
    }, batches);
}

void SdlBackend::Render(const DrawList& list) {
    Impl& im = *_impl;
    im.opaqueAlpha = _options.opaqueAlpha;
    const bool inMemory = im.UseSurface();
    const int width = inMemory ? im.surface->w : 0, height = inMemory ? im.surface->h : 0;
    // In the window's own surface, what the frame changed is drawn again, and the rest kept.
    bool partial = false;
    if (inMemory && _options.partialRedraw) {
        SDL_Surface* s = im.surface;
        if (s != im.damageSurface || s->pixels != im.damagePixels || s->w != im.damageWidth || s->h != im.damageHeight)
            im.damage.Invalidate();  // a new surface: nothing of the last frame is in it
        im.damageSurface = s;
        im.damagePixels = s->pixels;
        im.damageWidth = s->w;
        im.damageHeight = s->h;
        partial = im.damage.Compare(list, width, height, im.damageRects);
        // Only the triangles that draw in the damage are batched; again while what SDL draws
        // itself makes the damage grow.
        for (int round = 0; partial && !im.damageRects.empty(); ++round) {
            im.damage.Select(list, im.damageRects, im.damagedPart);
            im.Batch(im.damagedPart, inMemory, width, height);
            if (!im.CoverSdlDrawing(im.damageRects)) break;
            partial = round < 8 && !FrameDamage::MostOf(im.damageRects, width, height);
        }
    } else {
        im.damage.Invalidate();
    }
    if (!partial) {
        im.damageRects.clear();
        im.Batch(list, inMemory, width, height);
        im.DrawBatches(inMemory, nullptr);
        im.presentWhole = true;
        ++im.stats.wholeFrames;
        return;
    }
    if (im.damageRects.empty()) ++im.stats.unchangedFrames;
    else ++im.stats.partialFrames;
    for (const Batching::PixelRect& d : im.damageRects) {
        im.DrawBatches(inMemory, &d);
        im.presentRects.push_back(ToSdl(d));
    }
}

void SdlBackend::Present() {
    Impl& im = *_impl;
    if (im.presentWhole) {
        SDL_RenderPresent(im.renderer);
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(im.renderer, &w, &h) == 0) im.stats.presentedPixels += (long long)w * h;
    } else if (!im.presentRects.empty()) {
        SDL_RenderFlush(im.renderer);
        SDL_UpdateWindowSurfaceRects(im.window, im.presentRects.data(), int(im.presentRects.size()));
        for (const SDL_Rect& r : im.presentRects) im.stats.presentedPixels += (long long)r.w * r.h;
    }
    im.presentWhole = false;
    im.presentRects.clear();
}

SdlBackend::RedrawStats SdlBackend::Redraws() const { return _impl->stats; }

void SdlBackend::RedrawAll() { _impl->damage.Invalidate(); }

const std::vector<Batching::PixelRect>& SdlBackend::LastDamage() const { return _impl->damageRects; }

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Vector2 size = WindowSize();
    int w = int(size.x), h = int(size.y);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error(std::string("screenshot failed: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool SdlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (SDL_GetRendererOutputSize(_impl->renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgba.resize(size_t(width) * size_t(height) * 4);
    return SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

// Textures are kept in the window's byte order (ARGB), so blits need no swizzling.
static void ToArgb(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    out.resize(size_t(width) * size_t(height) * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888, out.data(),
                      width * 4);
}

TextureInfo SdlBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    // In software a streaming texture's lock hands out its texels, for the blits done here.
    SDL_Texture* t = SDL_CreateTexture(_impl->renderer, SDL_PIXELFORMAT_ARGB8888,
                                       _impl->software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width,
                                       height);
    if (!t) {
        Log::Error(std::string("texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const size_t rowBytes = size_t(width) * 4;
    // The texels of row y as the texture keeps them (ARGB), for the check that a lock reads them.
    std::vector<uint8_t> row;
    auto expectedRow = [&](int y) -> const uint8_t* {
        row.assign(rowBytes, 0);
        if (rgba) ToArgb(rgba + size_t(y) * rowBytes, width, 1, row);
        return row.data();
    };
    bool written = false;
    if (_impl->software) {
        // Straight into the texels the lock hands out: no staging copy the size of the texture
        // (the island's art is the size of the window).
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0 && pitch >= int(rowBytes)) {
            auto* dst = static_cast<uint8_t*>(pixels);
            if (rgba)
                SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888, dst, pitch);
            else
                for (int y = 0; y < height; ++y) std::memset(dst + size_t(y) * size_t(pitch), 0, rowBytes);
            written = true;
        }
        if (pixels) SDL_UnlockTexture(t);
    }
    if (!written) {
        if (rgba) ToArgb(rgba, width, height, _impl->convert);
        else _impl->convert.assign(rowBytes * size_t(height), 0);
        SDL_UpdateTexture(t, nullptr, _impl->convert.data(), width * 4);
        // A staging buffer the size of a big texture is not kept for the small updates after it.
        if (_impl->convert.capacity() > KEPT_STAGING_BYTES) std::vector<uint8_t>().swap(_impl->convert);
    }
    bool opaque = rgba != nullptr;
    for (size_t i = 3; opaque && i < size_t(width) * size_t(height) * 4; i += 4) opaque = rgba[i] == 255;
    TextureId id = _impl->nextTexture++;
    Impl::Texture& tex = _impl->textures[id];
    tex.texture = t;
    tex.width = width;
    tex.height = height;
    tex.opaque = opaque;
    if (_impl->software) _impl->ReadTexels(tex, 0, height, expectedRow);
    return {id, width, height};
}

TextureInfo SdlBackend::CreateTexture(int width, int height, const TexelWriter& write) {
    if (!_impl->software || width <= 0 || height <= 0) return Backend::CreateTexture(width, height, write);
    SDL_Texture* t = SDL_CreateTexture(_impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) {
        Log::Error(std::string("texture: ") + SDL_GetError());
        return {};
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 || pitch < width * 4) {
        if (pixels) SDL_UnlockTexture(t);
        SDL_DestroyTexture(t);
        return Backend::CreateTexture(width, height, write);
    }
    auto* base = static_cast<uint8_t*>(pixels);
    if (!write(base, size_t(pitch))) {
        SDL_UnlockTexture(t);
        SDL_DestroyTexture(t);
        return {};
    }
    // RGBA8 to the texture's ARGB (bytes B, G, R, A) where they lie, noting whether all are opaque.
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(pitch));
        uint32_t alpha = 0xFF000000u;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = row[x];
            alpha &= v;
            row[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        }
        opaque = opaque && alpha == 0xFF000000u;
    }
    // Rows to tell whether the next lock hands out these texels again.
    const int sample[3] = {0, height / 2, height - 1};
    std::vector<uint8_t> rows(size_t(width) * 4 * 3);
    for (int k = 0; k < 3; ++k)
        std::memcpy(rows.data() + size_t(k) * size_t(width) * 4, base + size_t(sample[k]) * size_t(pitch), size_t(width) * 4);
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    TextureId id = _impl->nextTexture++;
    Impl::Texture& tex = _impl->textures[id];
    tex.texture = t;
    tex.width = width;
    tex.height = height;
    tex.opaque = opaque;
    _impl->ReadTexels(tex, 0, height, [&](int y) -> const uint8_t* {
        for (int k = 0; k < 3; ++k)
            if (sample[k] == y) return rows.data() + size_t(k) * size_t(width) * 4;
        return nullptr;
    });
    return {id, width, height};
}

void SdlBackend::UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) {
    auto it = _impl->textures.find(id);
    if (it == _impl->textures.end() || !rgba || width <= 0 || height <= 0) return;
    SDL_Rect r{x, y, width, height};
    for (size_t i = 3; it->second.opaque && i < size_t(width) * size_t(height) * 4; i += 4)
        it->second.opaque = rgba[i] == 255;
    ToArgb(rgba, width, height, _impl->convert);
    SDL_UpdateTexture(it->second.texture, &r, _impl->convert.data(), width * 4);
    if (it->second.readable) _impl->ReadTexels(it->second, y, y + height, {});
    if (_impl->convert.capacity() > KEPT_STAGING_BYTES) std::vector<uint8_t>().swap(_impl->convert);
    _impl->damage.TextureChanged(id, it->second.width, it->second.height, {x, y, width, height});
    FrameRequest::Repaint();  // the draw lists that sample it may be the same
}

void SdlBackend::DestroyTexture(TextureId id) {
    auto it = _impl->textures.find(id);
    if (it == _impl->textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    _impl->textures.erase(it);
    _impl->damage.TextureChanged(id);  // what sampled it is no longer drawn
}

namespace {
// Takes a decoded surface (freed here) into a texture of the backend.
TextureInfo SurfaceToTexture(SdlBackend& backend, SDL_Surface* s) {
    if (!s) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return {};
    TextureInfo info;
    if (conv->pitch == conv->w * 4) {
        info = backend.CreateTexture(conv->w, conv->h, static_cast<const uint8_t*>(conv->pixels));
    }
    SDL_FreeSurface(conv);
    return info;
}
}  // namespace

TextureInfo SdlBackend::LoadImage(const std::vector<uint8_t>& fileBytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), int(fileBytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    return SurfaceToTexture(*this, s);
}

TextureInfo SdlBackend::LoadVectorImage(const std::vector<uint8_t>& fileBytes, int width, int height) {
    RgbaImage art;
    if (!RasterizeVector(fileBytes, width, height, art)) return {};
    return CreateTexture(art.width, art.height, art.rgba.data());
}

bool SdlBackend::RasterizeVector(const std::vector<uint8_t>& fileBytes, int width, int height, RgbaImage& out) const {
    return VectorRaster::Rasterize(fileBytes, width, height, out, VectorRaster::DefaultThreads());
}

std::string SdlBackend::RasterizerName() const { return VectorRaster::Name(); }

}  // namespace Engine
