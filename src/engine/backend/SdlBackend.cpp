#include "engine/backend/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/Log.h"

namespace Engine {

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<TextureId, SDL_Texture*> textures;
    TextureId nextTexture = 1;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<uint8_t> convert;
    Uint64 start = 0;
    float pixelScaleX = 1, pixelScaleY = 1;  // renderer pixels per window unit (high DPI)
    std::string rendererName;
};

static std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Return";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "Escape";
        case SDLK_BACKSPACE: return "BackSpace";
        case SDLK_SPACE: return "space";
        default: break;
    }
    const char* n = SDL_GetKeyName(key);
    return n ? n : "";
}

SdlBackend::SdlBackend(const SdlOptions& options) : _impl(std::make_unique<Impl>()), _options(options) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_Init(flags) != 0) throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    Uint32 wflags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) wflags |= SDL_WINDOW_HIDDEN;
    _impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, wflags);
    if (!_impl->window) {
        std::string err = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("the window could not be opened: " + err);
    }
    SDL_SetWindowMinimumSize(_impl->window, 270, 480);
    if (!options.offscreen) {
        _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!_impl->renderer) {
        // Presenting the software renderer through the CPU's OpenGL emulation costs far more.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_impl->renderer) {
        std::string err = SDL_GetError();
        SDL_DestroyWindow(_impl->window);
        SDL_Quit();
        throw std::runtime_error("no renderer: " + err);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_impl->renderer, &info) == 0) _impl->rendererName = info.name;
    SDL_SetRenderDrawBlendMode(_impl->renderer, SDL_BLENDMODE_BLEND);
    SDL_StartTextInput();
    _impl->start = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    for (auto& [id, tex] : _impl->textures) SDL_DestroyTexture(tex);
    if (_impl->renderer) SDL_DestroyRenderer(_impl->renderer);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    IMG_Quit();
    SDL_Quit();
}

const char* SdlBackend::RendererName() const { return _impl->rendererName.c_str(); }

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
                e.key = KeyName(ev.key.keysym.sym);
                out.push_back(e);
                break;
            case SDL_TEXTINPUT:
                e.type = InputEvent::Type::Text;
                e.text = ev.text.text;
                out.push_back(e);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    e.type = InputEvent::Type::Resize;
                    out.push_back(e);
                }
                break;
            default:
                break;
        }
    }
    return open;
}

static SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return Uint8(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void SdlBackend::Render(const DrawList& list) {
    SDL_Renderer* r = _impl->renderer;
    SDL_Color cc = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(r, cc.r, cc.g, cc.b, cc.a);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderClear(r);
    auto& sv = _impl->vertices;
    sv.resize(list.vertices.size());
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        const Vertex& v = list.vertices[i];
        sv[i].position = {v.position.x, v.position.y};
        sv[i].color = ToSdl(v.color);
        sv[i].tex_coord = {v.uv.x, v.uv.y};
    }
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        if (cmd.clip) {
            SDL_Rect clip{int(cmd.clipRect.x), int(cmd.clipRect.y), int(cmd.clipRect.width + 0.5f),
                          int(cmd.clipRect.height + 0.5f)};
            SDL_RenderSetClipRect(r, &clip);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
        SDL_Texture* tex = nullptr;
        if (cmd.texture) {
            auto it = _impl->textures.find(cmd.texture);
            if (it != _impl->textures.end()) tex = it->second;
        }
        if (tex) {
            SDL_RenderGeometry(r, tex, sv.data(), int(sv.size()), list.indices.data() + cmd.firstIndex,
                               int(cmd.indexCount));
            continue;
        }
        // Opaque runs of solid triangles skip blending, several times faster in software. "Opaque"
        // starts at the threshold: the see-through of a 96 % panel is not worth blending it.
        const int* idx = list.indices.data() + cmd.firstIndex;
        int count = int(cmd.indexCount);
        const int limit = _options.opaqueAlpha;
        auto opaque = [&](int t) {
            return sv[idx[t]].color.a >= limit && sv[idx[t + 1]].color.a >= limit && sv[idx[t + 2]].color.a >= limit;
        };
        int start = 0;
        while (start < count) {
            bool op = opaque(start);
            int end = start + 3;
            while (end < count && opaque(end) == op) end += 3;
            SDL_SetRenderDrawBlendMode(r, op ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (op) {
                // SDL turns quads given from their upper-left corner into rectangle fills, which
                // always blend; starting them from another corner keeps them on the faster
                // unblended triangle path.
                auto& q = _impl->indices;
                q.assign(idx + start, idx + end);
                for (size_t t = 0; t + 6 <= q.size(); t += 6) {
                    int a = q[t], b = q[t + 1], c = q[t + 2];
                    if (q[t + 3] == a && q[t + 4] == c) {
                        int d = q[t + 5];
                        const int rotated[6] = {d, a, b, d, b, c};
                        std::copy(rotated, rotated + 6, q.begin() + long(t));
                    }
                }
                SDL_RenderGeometry(r, nullptr, sv.data(), int(sv.size()), q.data(), int(q.size()));
            } else {
                SDL_RenderGeometry(r, nullptr, sv.data(), int(sv.size()), idx + start, end - start);
            }
            start = end;
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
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
    SDL_Texture* t =
        SDL_CreateTexture(_impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error(std::string("texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (rgba) {
        ToArgb(rgba, width, height, _impl->convert);
        SDL_UpdateTexture(t, nullptr, _impl->convert.data(), width * 4);
    }
    TextureId id = _impl->nextTexture++;
    _impl->textures[id] = t;
    return {id, width, height};
}

void SdlBackend::UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) {
    auto it = _impl->textures.find(id);
    if (it == _impl->textures.end() || !rgba || width <= 0 || height <= 0) return;
    SDL_Rect r{x, y, width, height};
    ToArgb(rgba, width, height, _impl->convert);
    SDL_UpdateTexture(it->second, &r, _impl->convert.data(), width * 4);
}

void SdlBackend::DestroyTexture(TextureId id) {
    auto it = _impl->textures.find(id);
    if (it == _impl->textures.end()) return;
    SDL_DestroyTexture(it->second);
    _impl->textures.erase(it);
}

TextureInfo SdlBackend::LoadImage(const std::vector<uint8_t>& fileBytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), int(fileBytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return {};
    TextureInfo info;
    if (conv->pitch == conv->w * 4) info = CreateTexture(conv->w, conv->h, static_cast<const uint8_t*>(conv->pixels));
    SDL_FreeSurface(conv);
    return info;
}

}  // namespace Engine
