#include "engine/backend/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <unordered_map>
#include <stdexcept>

#include "engine/FrameRequest.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/backend/GlProbe.h"
#include "engine/backend/SoftwareBlit.h"
#include "engine/backend/SoftwareRaster.h"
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
    std::unordered_map<TextureId, Texture> textures;
    TextureId nextTexture = 1;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Rect> rects;
    std::vector<uint8_t> convert;
    bool software = false;             // SDL's software renderer, drawing into the window surface
    SDL_Surface* surface = nullptr;    // that surface while a frame is drawn (32-bit, no locking)
    SDL_Rect clip{};                   // the current clip (w == 0: none)

    bool FillDirect(const SDL_Rect* rects, size_t count, Uint32 rgba, long long order);
    // A texture's texels one to one into the software surface; false: left to SDL.
    bool BlitDirect(Texture& tex, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod, long long order);
    // Reads a software texture's texels in place and (re)builds its runs for rows [y0, y1).
    void ReadTexels(Texture& tex, int y0, int y1, const uint8_t* expected);
    // The software surface within the current clip, for SoftwareRaster, for what is drawn at
    // `order` (its first index in the draw list): the big opaque fills drawn after it hide it.
    SoftwareRaster::Target RasterTarget(long long order) const;
    // Those fills of the frame (the panels, the wheel, bars): where they start in the draw list
    // and the pixels they write.
    void FindOccluders(const DrawList& list, const SDL_Vertex* sv, int opaqueAlpha);
    std::vector<long long> occluderOrder, fillOrders;
    std::vector<SoftwareRaster::Box> occluderBox;
    std::vector<int> restIndices;  // triangles left to SDL while the others are filled here
    Uint64 start = 0;
    float pixelScaleX = 1, pixelScaleY = 1;  // renderer pixels per window unit (high DPI)
    std::string rendererName;
    WindowPlace windowed;              // the window's place when it was last not full screen
    bool ownFullscreen = false;        // full screen done here, with no window manager
    bool hidden = false;               // minimised or hidden
};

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
        if (SDL_Surface* icon = IMG_Load(options.iconPath.c_str())) {
            SDL_SetWindowIcon(_impl->window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("the window's icon " + options.iconPath + " cannot be read: " + IMG_GetError());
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
                    ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED)
                    FrameRequest::Repaint();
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

static SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return Uint8(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

namespace {

// A rectangle's pixel edge: SDL's software renderer truncates triangle corners to whole pixels,
// so a rectangle cut the same way meets the triangles beside it without a seam.
int Edge(float v) { return int(v); }
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
Uint32 Packed(SDL_Color c) { return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a; }

// Two triangles a-b-c, a-c-d forming an axis-aligned rectangle of one colour (and, textured,
// an unflipped axis-aligned texture window).
struct RectQuad {
    SDL_Rect dst{}, src{};
    SDL_Color color{};
};

bool AsRect(const SDL_Vertex* sv, const int* q, int texWidth, int texHeight, bool textured, RectQuad& out) {
    if (q[3] != q[0] || q[4] != q[2]) return false;
    const SDL_Vertex &a = sv[q[0]], &b = sv[q[1]], &c = sv[q[2]], &d = sv[q[5]];
    Uint32 col = Packed(a.color);
    if (Packed(b.color) != col || Packed(c.color) != col || Packed(d.color) != col) return false;
    bool vertical = Near(a.position.x, b.position.x) && Near(b.position.y, c.position.y) &&
                    Near(c.position.x, d.position.x) && Near(d.position.y, a.position.y);
    bool horizontal = !vertical && Near(a.position.y, b.position.y) && Near(b.position.x, c.position.x) &&
                      Near(c.position.y, d.position.y) && Near(d.position.x, a.position.x);
    if (!vertical && !horizontal) return false;
    // a and c are opposite corners.
    bool aLeft = a.position.x < c.position.x, aTop = a.position.y < c.position.y;
    float x0 = aLeft ? a.position.x : c.position.x, x1 = aLeft ? c.position.x : a.position.x;
    float y0 = aTop ? a.position.y : c.position.y, y1 = aTop ? c.position.y : a.position.y;
    out.color = a.color;
    out.dst.x = Edge(x0);
    out.dst.y = Edge(y0);
    out.dst.w = Edge(x1) - out.dst.x;
    out.dst.h = Edge(y1) - out.dst.y;
    if (!textured) return true;
    // Texture coordinates must follow the axes: u with x only, v with y only.
    const SDL_Vertex& sameX = vertical ? b : d;  // shares a's x
    const SDL_Vertex& sameY = vertical ? d : b;  // shares a's y
    if (!Near(sameX.tex_coord.x, a.tex_coord.x) || !Near(sameY.tex_coord.y, a.tex_coord.y)) return false;
    const SDL_Vertex& oppX = vertical ? d : b;  // shares c's x
    const SDL_Vertex& oppY = vertical ? b : d;  // shares c's y
    if (!Near(oppX.tex_coord.x, c.tex_coord.x) || !Near(oppY.tex_coord.y, c.tex_coord.y)) return false;
    float u0 = aLeft ? a.tex_coord.x : c.tex_coord.x, u1 = aLeft ? c.tex_coord.x : a.tex_coord.x;
    float v0 = aTop ? a.tex_coord.y : c.tex_coord.y, v1 = aTop ? c.tex_coord.y : a.tex_coord.y;
    if (!(u1 > u0) || !(v1 > v0)) return false;  // flipped: leave it to the triangle path
    out.src.x = int(std::lround(u0 * float(texWidth)));
    out.src.y = int(std::lround(v0 * float(texHeight)));
    out.src.w = int(std::lround(u1 * float(texWidth))) - out.src.x;
    out.src.h = int(std::lround(v1 * float(texHeight))) - out.src.y;
    return out.src.w > 0 && out.src.h > 0;
}

// Two triangles a-b-c, a-c-d forming an axis-aligned rectangle whose colour changes from top to
// bottom only: the background gradients.
struct GradientQuad {
    SDL_Rect dst{};
    float top = 0, bottom = 0;  // window pixels
    SDL_Color topColor{}, bottomColor{};
};

bool AsVerticalGradient(const SDL_Vertex* sv, const int* q, int opaqueAlpha, GradientQuad& out) {
    if (q[3] != q[0] || q[4] != q[2]) return false;
    const SDL_Vertex* v[4] = {&sv[q[0]], &sv[q[1]], &sv[q[2]], &sv[q[5]]};
    float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
    for (const SDL_Vertex* p : v) {
        if (p->color.a < opaqueAlpha) return false;
        x0 = std::min(x0, p->position.x);
        x1 = std::max(x1, p->position.x);
        y0 = std::min(y0, p->position.y);
        y1 = std::max(y1, p->position.y);
    }
    if (!(y1 - y0 > 1) || !(x1 - x0 > 1)) return false;
    const SDL_Vertex *top = nullptr, *bottom = nullptr;
    for (const SDL_Vertex* p : v) {
        bool onX = Near(p->position.x, x0) || Near(p->position.x, x1);
        bool isTop = Near(p->position.y, y0), isBottom = Near(p->position.y, y1);
        if (!onX || isTop == isBottom) return false;  // not a corner of an axis-aligned rectangle
        const SDL_Vertex*& same = isTop ? top : bottom;
        if (same && Packed(same->color) != Packed(p->color)) return false;  // colour changes across
        same = p;
    }
    if (!top || !bottom) return false;
    out.dst = {Edge(x0), Edge(y0), Edge(x1) - Edge(x0), Edge(y1) - Edge(y0)};
    // SDL's rasterizer works from corners cut to whole pixels, colours included.
    out.top = float(Edge(y0));
    out.bottom = float(Edge(y1));
    out.topColor = top->color;
    out.bottomColor = bottom->color;
    return true;
}

// A vertical gradient as one fill per row, straight into the software surface: SDL's triangle
// rasterizer interpolates the colour per pixel, which for a full window is most of a frame.
// SDL's queued drawing goes first, so the order stays.
void FillGradientDirect(SDL_Renderer* renderer, SDL_Surface* s, const SoftwareRaster::Target& target,
                        const GradientQuad& g) {
    SDL_RenderFlush(renderer);
    SDL_Rect bounds{target.x0, target.y0, target.x1 - target.x0, target.y1 - target.y0};
    SDL_Rect d;
    if (!SDL_IntersectRect(&g.dst, &bounds, &d)) return;
    const float span = g.bottom - g.top;
    auto channel = [&](Uint8 a, Uint8 b, float t) { return Uint8(float(a) + (float(b) - float(a)) * t); };
    auto* row = static_cast<Uint8*>(s->pixels) + size_t(d.y) * size_t(s->pitch) + size_t(d.x) * 4;
    for (int y = d.y; y < d.y + d.h; ++y, row += s->pitch) {
        float t = Mathf::Clamp01((float(y) + 0.5f - g.top) / span);
        Uint32 pixel = SDL_MapRGBA(s->format, channel(g.topColor.r, g.bottomColor.r, t),
                                   channel(g.topColor.g, g.bottomColor.g, t), channel(g.topColor.b, g.bottomColor.b, t),
                                   255);
        auto* pixels = reinterpret_cast<Uint32*>(row);
        SoftwareRaster::ForVisible(target, y, d.x, d.x + d.w,
                                   [&](int a, int b) { SoftwareRaster::FillRow(pixels + (a - d.x), b - a, pixel); });
    }
}

}  // namespace

// Opaque rectangles written straight into the software renderer's surface: several times faster
// than SDL's own fill. SDL's queued drawing goes first, so the order stays. False: no surface.
bool SdlBackend::Impl::FillDirect(const SDL_Rect* rects, size_t count, Uint32 rgba, long long order) {
    SDL_Surface* s = surface;
    if (!s) return false;
    SDL_RenderFlush(renderer);
    Uint32 pixel = SDL_MapRGBA(s->format, Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), 255);
    const SoftwareRaster::Target target = RasterTarget(order);
    for (size_t i = 0; i < count; ++i)
        SoftwareRaster::FillRect(target, rects[i].x, rects[i].y, rects[i].w, rects[i].h, pixel, 255);
    return true;
}

bool SdlBackend::Impl::BlitDirect(Texture& tex, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod,
                                   long long order) {
    if (!surface || !tex.readable || src.w != dst.w || src.h != dst.h) return false;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888)
        return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > tex.width || src.y + src.h > tex.height) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex.texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer);
    const SoftwareBlit::Source in{static_cast<const uint32_t*>(pixels), pitch / 4, &tex.runs};
    const uint32_t argb = Uint32(mod.a) << 24 | Uint32(mod.r) << 16 | Uint32(mod.g) << 8 | mod.b;
    SoftwareBlit::Blit(RasterTarget(order), in, src.x, src.y, src.w, src.h, dst.x, dst.y, argb);
    SDL_UnlockTexture(tex.texture);
    return true;
}

void SdlBackend::Impl::ReadTexels(Texture& tex, int y0, int y1, const uint8_t* expected) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex.texture, nullptr, &pixels, &pitch) != 0 || pitch < tex.width * 4) {
        tex.readable = false;
        return;
    }
    const auto* texels = static_cast<const uint32_t*>(pixels);
    if (expected) {
        // A renderer whose lock hands out a fresh buffer, not the texels, keeps its blits.
        tex.readable = true;
        for (int y = y0; y < y1 && tex.readable; ++y)
            tex.readable = std::memcmp(static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch),
                                       expected + size_t(y - y0) * size_t(tex.width) * 4, size_t(tex.width) * 4) == 0;
    }
    if (tex.readable) {
        if (tex.runs.height() != tex.height) tex.runs.Build(texels, pitch / 4, tex.width, tex.height);
        else tex.runs.UpdateRows(texels, pitch / 4, y0, y1);
    }
    SDL_UnlockTexture(tex.texture);
}

SoftwareRaster::Target SdlBackend::Impl::RasterTarget(long long order) const {
    SoftwareRaster::Target t;
    const size_t later = size_t(std::upper_bound(occluderOrder.begin(), occluderOrder.end(), order) - occluderOrder.begin());
    t.hidden = occluderBox.data() + later;
    t.hiddenCount = int(occluderBox.size() - later);
    t.pixels = static_cast<uint32_t*>(surface->pixels);
    t.stride = surface->pitch / 4;
    t.x1 = surface->w;
    t.y1 = surface->h;
    if (clip.w > 0) {
        t.x0 = std::max(0, clip.x);
        t.y0 = std::max(0, clip.y);
        t.x1 = std::min(t.x1, clip.x + clip.w);
        t.y1 = std::min(t.y1, clip.y + clip.h);
    }
    return t;
}

void SdlBackend::Impl::FindOccluders(const DrawList& list, const SDL_Vertex* sv, int opaqueAlpha) {
    occluderOrder.clear();
    occluderBox.clear();
    if (!surface) return;
    // Only fills big enough to pay for the test every row of what lies under them makes.
    const long long minArea = (long long)surface->w * surface->h / 50;
    constexpr size_t MAX_OCCLUDERS = 16;
    struct Found {
        long long order, area;
        SoftwareRaster::Box box;
    };
    std::vector<Found> found;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.texture || cmd.indexCount == 0) continue;
        SoftwareRaster::Box bounds{0, 0, surface->w, surface->h};
        if (cmd.clip) {
            // As the drawing loop cuts the clip.
            bounds = {std::max(0, int(cmd.clipRect.x)), std::max(0, int(cmd.clipRect.y)),
                      std::min(bounds.x1, int(cmd.clipRect.x) + int(cmd.clipRect.width + 0.5f)),
                      std::min(bounds.y1, int(cmd.clipRect.y) + int(cmd.clipRect.height + 0.5f))};
        }
        const int* idx = list.indices.data() + cmd.firstIndex;
        const int count = int(cmd.indexCount);
        // The drawing loop's own walk: gradients and rectangles take six indices, the rest three.
        for (int t = 0; t + 3 <= count;) {
            GradientQuad g;
            RectQuad q;
            SDL_Rect dst{};
            if (t + 6 <= count && AsVerticalGradient(sv, idx + t, opaqueAlpha, g)) {
                dst = g.dst;  // opaque rows (an opaque panel of one colour comes this way too)
            } else if (t + 6 <= count && AsRect(sv, idx + t, 0, 0, false, q)) {
                if (q.color.a >= opaqueAlpha) dst = q.dst;
            } else {
                t += 3;
                continue;
            }
            const SoftwareRaster::Box b{std::max(dst.x, bounds.x0), std::max(dst.y, bounds.y0),
                                        std::min(dst.x + dst.w, bounds.x1), std::min(dst.y + dst.h, bounds.y1)};
            const long long area = (long long)(b.x1 - b.x0) * (b.y1 - b.y0);
            if (b.x1 > b.x0 && b.y1 > b.y0 && area >= minArea) found.push_back({(long long)cmd.firstIndex + t, area, b});
            t += 6;
        }
    }
    if (found.size() > MAX_OCCLUDERS) {
        std::partial_sort(found.begin(), found.begin() + MAX_OCCLUDERS, found.end(),
                          [](const Found& a, const Found& b) { return a.area > b.area; });
        found.resize(MAX_OCCLUDERS);
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.order < b.order; });
    }
    for (const Found& f : found) {
        occluderOrder.push_back(f.order);
        occluderBox.push_back(f.box);
    }
}

void SdlBackend::Render(const DrawList& list) {
    SDL_Renderer* r = _impl->renderer;
    SDL_Color cc = ToSdl(list.clearColor);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, cc.r, cc.g, cc.b, cc.a);
    SDL_RenderSetClipRect(r, nullptr);
    _impl->clip = {};
    _impl->surface = _impl->software ? SDL_GetWindowSurface(_impl->window) : nullptr;
    if (_impl->surface && (_impl->surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(_impl->surface)))
        _impl->surface = nullptr;
    auto& sv = _impl->vertices;
    sv.resize(list.vertices.size());
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        const Vertex& v = list.vertices[i];
        sv[i].position = {v.position.x, v.position.y};
        sv[i].color = ToSdl(v.color);
        sv[i].tex_coord = {v.uv.x, v.uv.y};
    }
    const int limit = _options.opaqueAlpha;
    _impl->FindOccluders(list, sv.data(), limit);
    if (_impl->surface) {
        // A first shape that covers the whole window opaquely (the background) makes the clear
        // a second write of every pixel.
        SDL_Rect all{0, 0, _impl->surface->w, _impl->surface->h};
        bool covered = false;
        if (!list.commands.empty() && !list.commands[0].texture && !list.commands[0].clip &&
            list.commands[0].indexCount >= 6) {
            const int* q = list.indices.data() + list.commands[0].firstIndex;
            GradientQuad g;
            RectQuad rq;
            SDL_Rect d{};
            if (AsVerticalGradient(sv.data(), q, limit, g)) d = g.dst;
            else if (AsRect(sv.data(), q, 0, 0, false, rq) && rq.color.a >= limit) d = rq.dst;
            covered = d.x <= 0 && d.y <= 0 && d.x + d.w >= all.w && d.y + d.h >= all.h;
        }
        if (!covered) _impl->FillDirect(&all, 1, Packed(cc) | 0xFF, -1);
    } else {
        SDL_RenderClear(r);
    }
    // In software, axis-aligned rectangles become plain fills and 1:1 blits, SDL's fastest paths;
    // the rest goes to SDL_RenderGeometry in runs. Fills of one colour are batched.
    auto& geometry = _impl->indices;
    auto& fills = _impl->rects;
    Uint32 fillColor = 0;
    // Where each batched fill and the batch of triangles start in the draw list (no fill comes
    // between a batch's triangles, so what hides the first hides them all).
    auto& fillOrders = _impl->fillOrders;
    fillOrders.clear();
    long long geometryOrder = 0;
    geometry.clear();
    fills.clear();
    auto flushFills = [&] {
        if (fills.empty()) return;
        Uint8 a = Uint8(fillColor);
        bool opaque = a >= limit;
        SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, Uint8(fillColor >> 24), Uint8(fillColor >> 16), Uint8(fillColor >> 8),
                               opaque ? 255 : a);
        if (!opaque && _impl->surface) {
            SDL_RenderFlush(r);
            Uint32 pixel = SDL_MapRGBA(_impl->surface->format, Uint8(fillColor >> 24), Uint8(fillColor >> 16),
                                       Uint8(fillColor >> 8), 255);
            for (size_t i = 0; i < fills.size(); ++i) {
                const SDL_Rect& f = fills[i];
                SoftwareRaster::FillRect(_impl->RasterTarget(fillOrders[i]), f.x, f.y, f.w, f.h, pixel, a);
            }
        } else if (opaque && _impl->surface) {
            for (size_t i = 0; i < fills.size(); ++i) _impl->FillDirect(&fills[i], 1, fillColor, fillOrders[i]);
        } else {
            SDL_RenderFillRects(r, fills.data(), int(fills.size()));
        }
        fills.clear();
        fillOrders.clear();
    };
    auto flushGeometry = [&](Impl::Texture* texInfo) {
        SDL_Texture* tex = texInfo ? texInfo->texture : nullptr;
        if (geometry.empty()) return;
        if (tex) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            if (texInfo) texInfo->Blend(false, 255);
            SDL_RenderGeometry(r, tex, sv.data(), int(sv.size()), geometry.data(), int(geometry.size()));
            geometry.clear();
            return;
        }
        // Opaque runs of solid triangles skip blending, several times faster in software.
        // "Opaque" starts at the threshold: the see-through of a 96 % panel is not worth blending.
        auto opaque = [&](const int* idx, int t) {
            return sv[idx[t]].color.a >= limit && sv[idx[t + 1]].color.a >= limit && sv[idx[t + 2]].color.a >= limit;
        };
        auto sdlRuns = [&](const int* idx, int count) {
            int start = 0;
            while (start < count) {
                bool op = opaque(idx, start);
                int end = start + 3;
                while (end < count && opaque(idx, end) == op) end += 3;
                SDL_SetRenderDrawBlendMode(r, op ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(r, nullptr, sv.data(), int(sv.size()), idx + start, end - start);
                start = end;
            }
        };
        if (!_impl->surface) {
            sdlRuns(geometry.data(), int(geometry.size()));
            geometry.clear();
            return;
        }
        // In the software surface, triangles of one colour are filled here, as SDL would cut and
        // sample them; the rest (colour gradients) stay with SDL, in their order.
        const SoftwareRaster::Target target = _impl->RasterTarget(geometryOrder);
        auto& rest = _impl->restIndices;
        rest.clear();
        bool sdlQueued = true;
        for (size_t t = 0; t + 3 <= geometry.size(); t += 3) {
            const int* tri = geometry.data() + t;
            const SDL_Vertex &a = sv[size_t(tri[0])], &b = sv[size_t(tri[1])], &c = sv[size_t(tri[2])];
            const Uint32 col = Packed(a.color);
            if (Packed(b.color) != col || Packed(c.color) != col) {
                rest.insert(rest.end(), tri, tri + 3);
                continue;
            }
            if (!rest.empty()) {
                sdlRuns(rest.data(), int(rest.size()));
                rest.clear();
                sdlQueued = true;
            }
            if (sdlQueued) {
                SDL_RenderFlush(r);
                sdlQueued = false;
            }
            if (a.color.a == 0) continue;
            // SDL cuts corners to whole pixels toward zero.
            const int xs[3] = {int(a.position.x), int(b.position.x), int(c.position.x)};
            const int ys[3] = {int(a.position.y), int(b.position.y), int(c.position.y)};
            SoftwareRaster::FillTriangle(target, xs, ys, SDL_MapRGBA(_impl->surface->format, a.color.r, a.color.g, a.color.b, 255),
                                         opaque(tri, 0) ? 255 : a.color.a);
        }
        if (!rest.empty()) sdlRuns(rest.data(), int(rest.size()));
        geometry.clear();
    };

    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        if (cmd.clip) {
            SDL_Rect clip{int(cmd.clipRect.x), int(cmd.clipRect.y), int(cmd.clipRect.width + 0.5f),
                          int(cmd.clipRect.height + 0.5f)};
            SDL_RenderSetClipRect(r, &clip);
            _impl->clip = clip;
        } else {
            SDL_RenderSetClipRect(r, nullptr);
            _impl->clip = {};
        }
        Impl::Texture* tex = nullptr;
        if (cmd.texture) {
            auto it = _impl->textures.find(cmd.texture);
            if (it == _impl->textures.end()) continue;  // gone: nothing to sample
            tex = &it->second;
        }
        SDL_Texture* sdlTex = tex ? tex->texture : nullptr;
        const int* idx = list.indices.data() + cmd.firstIndex;
        int count = int(cmd.indexCount);
        int t = 0;
        while (t + 3 <= count) {
            GradientQuad gq;
            if (!tex && _impl->surface && t + 6 <= count && AsVerticalGradient(sv.data(), idx + t, limit, gq)) {
                flushGeometry(nullptr);
                flushFills();
                FillGradientDirect(r, _impl->surface, _impl->RasterTarget(cmd.firstIndex + t), gq);
                t += 6;
                continue;
            }
            RectQuad q;
            // Only the software renderer rasterizes triangles the way these rectangles are cut;
            // a GPU samples pixel centres, so there the triangles stay triangles (and stay fast).
            if (_impl->software && t + 6 <= count &&
                AsRect(sv.data(), idx + t, tex ? tex->width : 0, tex ? tex->height : 0, tex, q)) {
                t += 6;
                if (q.dst.w <= 0 || q.dst.h <= 0) continue;
                if (!tex) {
                    if (q.color.a == 0) continue;
                    Uint32 col = Packed(q.color);
                    if (!geometry.empty()) flushGeometry(nullptr);
                    if (!fills.empty() && col != fillColor) flushFills();
                    fillColor = col;
                    fills.push_back(q.dst);
                    fillOrders.push_back((long long)cmd.firstIndex + t - 6);
                    continue;
                }
                flushGeometry(tex);
                SDL_Color& mod = tex->mod;
                if (Packed(mod) != Packed(q.color)) {
                    SDL_SetTextureColorMod(sdlTex, q.color.r, q.color.g, q.color.b);
                    SDL_SetTextureAlphaMod(sdlTex, q.color.a);
                    mod = q.color;
                }
                if (_impl->BlitDirect(*tex, q.src, q.dst, q.color, (long long)cmd.firstIndex + t - 6)) continue;
                tex->Blend(true, q.color.a);
                SDL_RenderCopy(r, sdlTex, &q.src, &q.dst);
                continue;
            }
            flushFills();
            if (geometry.empty()) geometryOrder = (long long)cmd.firstIndex + t;
            geometry.insert(geometry.end(), idx + t, idx + t + 3);
            t += 3;
        }
        flushFills();
        flushGeometry(tex);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlBackend::Present() { SDL_RenderPresent(_impl->renderer); }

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
    if (rgba) {
        ToArgb(rgba, width, height, _impl->convert);
    } else if (_impl->software) {
        _impl->convert.assign(size_t(width) * size_t(height) * 4, 0);  // known texels to read back
    }
    if (rgba || _impl->software) SDL_UpdateTexture(t, nullptr, _impl->convert.data(), width * 4);
    bool opaque = rgba != nullptr;
    for (size_t i = 3; opaque && i < size_t(width) * size_t(height) * 4; i += 4) opaque = rgba[i] == 255;
    TextureId id = _impl->nextTexture++;
    Impl::Texture& tex = _impl->textures[id];
    tex.texture = t;
    tex.width = width;
    tex.height = height;
    tex.opaque = opaque;
    if (_impl->software) _impl->ReadTexels(tex, 0, height, _impl->convert.data());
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
    if (it->second.readable) _impl->ReadTexels(it->second, y, y + height, nullptr);
    FrameRequest::Repaint();  // the draw lists that sample it may be the same
}

void SdlBackend::DestroyTexture(TextureId id) {
    auto it = _impl->textures.find(id);
    if (it == _impl->textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    _impl->textures.erase(it);
}

namespace {
// Takes a decoded surface (freed here) into a texture of the backend.
TextureInfo SurfaceToTexture(SdlBackend& backend, SDL_Surface* s) {
    if (!s) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return {};
    TextureInfo info;
    if (conv->pitch == conv->w * 4) info = backend.CreateTexture(conv->w, conv->h, static_cast<const uint8_t*>(conv->pixels));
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
    if (!IsVectorImage(fileBytes) || width < 0 || height < 0) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), int(fileBytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (s && (s->w <= 0 || s->h <= 0)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return SurfaceToTexture(*this, s);
}

}  // namespace Engine
