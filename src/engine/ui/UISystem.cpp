/*
 * Places the game's canvas in the window, turns the active canvases into one draw list, and finds
 * the graphics a pointer can hit. Window size, scale, canvas size and view rect are worked out
 * from one another on demand, so a resize needs no notification. Drawing and raycasting walk the
 * same sorted canvases with matching rules for groups and masks, which keeps hit order in step
 * with draw order. Settings, registered canvases and loaded textures share a single state object;
 * textures belong to one backend, and a change of its serial empties the caches before they are
 * used again.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RasterCache.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/backend/GlyphAtlas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

namespace {
// Uninstall clears only the application and its listener id. Settings, canvases and cached
// textures stay for the next Install, which then resets the caches.
struct State {
    Application* app = nullptr;
    Event<>::ListenerId inputListener = 0;
    bool letterbox = true;
    float bottomInset = 0;
    Vector2 referenceResolution{800, 600};
    Color letterboxColor = Color::Black();
    std::vector<UISystem::BarBand> barBands;
    std::vector<Ref<Canvas>> canvases;
    std::map<std::string, TextureInfo> textures;  // by path, SVGs by path and pixel size
    std::map<std::string, bool> vectorPaths;      // whether a loaded path is an SVG
    // 0 stands for no backend, both here and where serials are compared.
    uint64_t textureBackend = 0;  // serial of the backend the textures belong to
    uint64_t textureGeneration = 1;
};
// A function-local static is built on first use, so a canvas can register before Install has run.
State& S() {
    static State s;
    return s;
}

GameObject* ParentObject(const GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Canvas space → window pixels.
Matrix2D ViewMatrix() {
    // Canvas y runs up and window y runs down, hence the negative scale. With a 400×300 window and
    // an 800×600 canvas the scale is 0.5: canvas (0, 0) lands on pixel (0, 300) and (0, 600) on
    // (0, 0).
    Rect v = UISystem::ViewRect();
    float s = UISystem::CanvasScale();
    float h = UISystem::CanvasSize().y;
    return {s, 0, 0, -s, v.x, v.y + h * s};
}

// Rects that do not meet give a zero width or height, never a negative one; Emit then drops the
// graphic.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// While `on` is false nothing is clipped and `rect` has no meaning. It is passed by value, so a
// mask narrows its own subtree and leaves siblings alone.
struct Clip {
    bool on = false;
    Rect rect;  // canvas space
};

// One node's UI components, read in a single pass over its components.
struct NodeParts {
    // Left uninitialised: only the first graphicCount entries may be read, and likewise for
    // groups.
    Graphic* graphics[4];
    int graphicCount = 0;
    CanvasGroup* groups[2];
    int groupCount = 0;
    Canvas* canvas = nullptr;
    bool mask = false;
};

// Disabled and destroyed components are passed over. Graphics beyond the fourth and groups beyond
// the second are ignored, and the last enabled canvas wins.
void ReadParts(GameObject* g, NodeParts& p) {
    for (auto& c : g->components()) {
        auto* ub = c->AsUIBehaviour();
        if (!ub || !ub->enabled() || ub->IsDestroyed()) continue;
        switch (ub->uiKind()) {
            case UIBehaviour::Kind::Graphic:
                if (p.graphicCount < 4) p.graphics[p.graphicCount++] = static_cast<Graphic*>(ub);
                break;
            case UIBehaviour::Kind::CanvasGroup:
                if (p.groupCount < 2) p.groups[p.groupCount++] = static_cast<CanvasGroup*>(ub);
                break;
            case UIBehaviour::Kind::Canvas: p.canvas = static_cast<Canvas*>(ub); break;
            case UIBehaviour::Kind::Mask: p.mask = true; break;
            default: break;
        }
    }
}

// Nested masks narrow the clip to their overlap. An object without a RectTransform leaves the clip
// as it was.
Clip ApplyMask(GameObject* g, Clip clip) {
    RectTransform* rt = g->rectTransform();
    if (!rt) return clip;
    Rect r = rt->WorldRect();
    clip.rect = clip.on ? Intersect(clip.rect, r) : r;
    clip.on = true;
    return clip;
}

struct DrawWalker {
    DrawList& list;
    Matrix2D view;
    // The see-through fills over the whole canvas drawn so far, as one shade for the bars.
    Color barShade{0, 0, 0, 0};

    // Appends one graphic to the list: its mesh vertices go through the world and view matrices
    // into window pixels, tinted and faded on the way. Invisible graphics leave before their mesh
    // is requested.
    void Emit(Graphic* graphic, const Matrix2D& world, float alpha, const Clip& clip) {
        Color mul = graphic->tint();
        mul.a *= alpha;
        if (graphic->DrawnAlpha() * mul.a <= 0.0f) return;
        // Only an unclipped, partly transparent flat fill can count as a dim for the bars; a
        // clipped one does not reach the canvas edges as a whole.
        if (graphic->FlatFill() && graphic->color.a * mul.a < 1 && !clip.on) Shade(graphic, graphic->color.a * mul.a);
        // A uniform, unrotated scale is drawn at its size (text rasterised for it), not scaled.
        const float drawn = world.b == 0 && world.c == 0 && world.a == world.d && world.a > 0 ? world.a : 1;
        const VertexHelper& mesh = graphic->GetMesh(drawn);
        if (mesh.indices().empty()) return;
        Matrix2D m = view * world;
        // Rounding the translation puts the origin on a whole pixel. Under rotation or skew that
        // would not line up the edges, so those are left alone.
        if (graphic->SnapsToPixels() && m.b == 0 && m.c == 0) {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        Rect wclip;
        if (clip.on) {
            // The y flip makes the clip's upper-left canvas corner (xMin, yMax) the window rect's
            // origin, so width and height come out positive.
            Vector2 a = view.Apply({clip.rect.xMin(), clip.rect.yMax()});
            Vector2 b = view.Apply({clip.rect.xMax(), clip.rect.yMin()});
            wclip = {a.x, a.y, b.x - a.x, b.y - a.y};
            if (wclip.width <= 0 || wclip.height <= 0) return;
        }
        // Mesh indices count from the mesh's own first vertex. Adding this base points them at its
        // vertices in the shared list.
        uint32_t base = uint32_t(list.vertices.size());
        const auto& verts = mesh.vertices();
        list.vertices.resize(base + verts.size());
        Vertex* out = list.vertices.data() + base;
        // With a plain white multiplier the vertex colours are copied as they are, sparing a
        // multiplication per vertex.
        bool white = mul == Color::White();
        for (size_t i = 0; i < verts.size(); ++i) {
            const auto& v = verts[i];
            out[i].position = m.Apply(v.position);
            out[i].color = white ? v.color : v.color * mul;
            out[i].uv = v.uv;
        }
        const auto& idx = mesh.indices();
        for (const auto& b : mesh.batches()) {
            // Begin has to come before the indices are added, because their count is credited to
            // the last command in the list.
            list.Begin(b.texture, clip.on, wclip);
            size_t at = list.indices.size();
            list.indices.resize(at + size_t(b.indexCount));
            int* dst = list.indices.data() + at;
            const int* src = idx.data() + b.firstIndex;
            for (int i = 0; i < b.indexCount; ++i) dst[i] = src[i] + int(base);
            list.commands.back().indexCount += uint32_t(b.indexCount);
        }
    }

    // A dim over the whole canvas darkens the bars beside it as much (several: one over another).
    void Shade(Graphic* graphic, float a) {
        const RectTransform* rt = graphic->rectTransform();
        if (!rt) return;
        const Rect r = rt->WorldRect();
        const Vector2 canvas = UISystem::CanvasSize();
        // Half a canvas unit of slack lets a fill count as full even when rounding leaves its
        // edges slightly short.
        if (r.xMin() > 0.5f || r.yMin() > 0.5f || r.xMax() < canvas.x - 0.5f || r.yMax() < canvas.y - 0.5f) return;
        // Stacked coverage: two fills of 0.5 give 1 - 0.5 × 0.5 = 0.75. Black at 0.5 under white
        // at 0.5 mixes to 0.5 / 0.75, about 0.67 grey. The small floor in the divisions below
        // avoids dividing by zero.
        const float total = 1 - (1 - barShade.a) * (1 - a);
        const Color c = graphic->color;
        // The colours mixed as the fills stack: the newest over what was there.
        barShade = {barShade.r + (c.r - barShade.r) * a / std::max(total, 1e-6f),
                    barShade.g + (c.g - barShade.g) * a / std::max(total, 1e-6f),
                    barShade.b + (c.b - barShade.b) * a / std::max(total, 1e-6f), total};
    }

    // Depth first: a node's graphics go in before its children's, so children draw on top and
    // later siblings cover earlier ones. World matrix, alpha and clip are handed down as values.
    void Walk(GameObject* g, const Matrix2D& parentWorld, float alpha, Clip clip, bool isCanvasRoot) {
        if (!g->activeInHierarchy() || g->IsDestroyed()) return;
        NodeParts p;
        ReadParts(g, p);
        // SortedCanvases supplies such a canvas as a root of its own; walking into it here as well
        // would draw it twice.
        if (p.canvas && !isCanvasRoot && p.canvas->overrideSorting) return;  // drawn on its own
        // Groups multiply: 0.5 inside 0.5 gives 0.25. One that ignores its parents restarts from
        // its own alpha, here 0.5.
        for (int i = 0; i < p.groupCount; ++i)
            alpha = p.groups[i]->ignoreParentGroups ? p.groups[i]->alpha : alpha * p.groups[i]->alpha;
        if (alpha <= 0.0f) return;
        // Applied before the node's own graphics, so a mask clips those as well as its children.
        if (p.mask) clip = ApplyMask(g, clip);
        Matrix2D world = parentWorld * g->transform()->LocalMatrix();
        for (int i = 0; i < p.graphicCount; ++i) Emit(p.graphics[i], world, alpha, clip);
        for (auto& child : g->transform()->children()) Walk(child.get(), world, alpha, clip, false);
    }
};

// Gathers targets in the order DrawWalker draws them, so the last entry is the topmost.
struct RaycastWalker {
    std::vector<UISystem::RaycastEntry>& out;

    void Walk(GameObject* g, bool blocks, Clip clip, bool isCanvasRoot) {
        if (!g->activeInHierarchy() || g->IsDestroyed()) return;
        NodeParts p;
        ReadParts(g, p);
        if (p.canvas && !isCanvasRoot && p.canvas->overrideSorting) return;
        // A group that does not block raycasts does not end the walk: a group further down that
        // ignores its parents can turn blocking on again.
        for (int i = 0; i < p.groupCount; ++i)
            blocks = p.groups[i]->ignoreParentGroups ? p.groups[i]->blocksRaycasts : blocks && p.groups[i]->blocksRaycasts;
        if (p.mask) clip = ApplyMask(g, clip);
        if (blocks)
            for (int i = 0; i < p.graphicCount; ++i)
                if (p.graphics[i]->raycastTarget) out.push_back({p.graphics[i], clip.on, clip.rect});
        for (auto& child : g->transform()->children()) Walk(child.get(), blocks, clip, false);
    }
};

// Where a canvas starts: its parent's world matrix, alpha and raycast blocking.
Matrix2D ParentWorld(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->WorldMatrix() : Matrix2D{};
}

// The sibling indices from the root down to the object, led by 1 for the persistent scene and 0
// otherwise. Compared element by element, {0, 2} comes before {0, 2, 1}, and that before {0, 3}:
// parents before children, and persistent objects after the rest.
std::vector<int> HierarchyKey(GameObject* g) {
    std::vector<int> key;
    for (GameObject* o = g; o; o = ParentObject(o)) key.push_back(o->transform()->GetSiblingIndex());
    Scene* scene = g->scene();
    key.push_back(scene == &World::Get().Persistent() ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

namespace detail {
// Registering twice has no effect, so a canvas is not drawn twice. Entries whose canvas is gone
// are dropped later by SortedCanvases.
void RegisterCanvas(Canvas* canvas) {
    auto& list = S().canvases;
    for (auto& r : list)
        if (r.Get() == canvas) return;
    list.push_back(canvas);
}
}  // namespace detail

void UISystem::Install(Application& app) {
    // Removes the hooks of an earlier install first; otherwise installing again on the same
    // application would handle its input twice.
    Uninstall();
    State& s = S();
    s.app = &app;
    ResetCaches();
    app.buildDrawList = [](DrawList& list) { UISystem::BuildDrawList(list); };
    s.inputListener = app.onInput.AddListener([] {
        EventSystem& events = EventSystem::Get();
        // Clicks are processed before hover is refreshed, so the cursor reflects whatever the
        // handlers have just shown or hidden.
        events.Process(Input::Events());
        events.UpdateHover();
        if (Application* a = S().app)
            a->backend().SetCursor(events.Hovered() ? CursorKind::Hand : CursorKind::Arrow);
    });
    EventSystem::Get().Reset();
}

void UISystem::Uninstall() {
    State& s = S();
    // The stored pointer is compared with the current application before it is followed, so an
    // application that is no longer current is left untouched.
    if (s.app && Application::Current() == s.app) {
        s.app->buildDrawList = nullptr;
        s.app->onInput.RemoveListener(s.inputListener);
    }
    s.app = nullptr;
    s.inputListener = 0;
}

bool UISystem::Installed() { return S().app != nullptr && Application::Current() == S().app; }

void UISystem::SetLetterbox(bool on) { S().letterbox = on; }
// Negative and NaN values become 0, which means no strip.
void UISystem::SetBottomInset(float canvasUnits) { S().bottomInset = canvasUnits > 0 ? canvasUnits : 0; }
float UISystem::BottomInset() { return S().bottomInset; }

void UISystem::SetReferenceResolution(Vector2 size) {
    // Both sides must be at least 1, since the scale divides by them. A rejected size leaves the
    // previous one in force.
    if (size.x >= 1 && size.y >= 1) S().referenceResolution = size;
    else Log::Error("the reference resolution needs a positive width and height");
}
void UISystem::SetLetterboxColor(Color color) { S().letterboxColor = color; }
Vector2 UISystem::ReferenceResolution() { return S().referenceResolution; }
Color UISystem::LetterboxColor() { return S().letterboxColor; }
void UISystem::SetBarBands(std::vector<BarBand> bands) { S().barBands = std::move(bands); }
const std::vector<UISystem::BarBand>& UISystem::BarBands() { return S().barBands; }

Backend* UISystem::CurrentBackend() {
    Application* app = Application::Current();
    return app ? &app->backend() : nullptr;
}

Vector2 UISystem::WindowSize() {
    Backend* b = CurrentBackend();
    Vector2 w = b ? b->WindowSize() : ReferenceResolution() * 0.5f;
    // A window under one pixel on either side is replaced by half the reference size, so the scale
    // stays above zero and can be divided by.
    if (w.x < 1 || w.y < 1) w = ReferenceResolution() * 0.5f;
    return w;
}

// The first active canvas, in registration order, that has a scaler decides for the whole window;
// without one the factor is 0.
static float MatchFactor() {
    for (auto& r : S().canvases)
        if (Canvas* c = r.Get(); c && c->isActiveAndEnabled())
            if (auto* sc = c->GetComponent<CanvasScaler>()) return sc->matchWidthOrHeight;
    return 0;
}

// Letter-boxed, the tighter axis decides, with the strip counted as extra height. An 800×600
// canvas in a 1000×600 window gives min(1.25, 1) = 1. Otherwise a temporary CanvasScaler applies
// the match factor to the same extended size.
float UISystem::CanvasScale() {
    Vector2 w = WindowSize(), ref = ReferenceResolution();
    const float inset = S().bottomInset;
    if (S().letterbox) return std::min(w.x / ref.x, w.y / (ref.y + inset));
    CanvasScaler scaler;
    scaler.referenceResolution = {ref.x, ref.y + inset};
    scaler.matchWidthOrHeight = MatchFactor();
    return scaler.ScaleFactorFor(w);
}

Vector2 UISystem::CanvasSize() {
    if (S().letterbox) return ReferenceResolution();
    Vector2 size = WindowSize() / CanvasScale();
    // The strip comes off the canvas height, which keeps at least one unit when the strip would
    // take everything.
    size.y = std::max(1.0f, size.y - S().bottomInset);
    return size;
}

Rect UISystem::ViewRect() {
    Vector2 w = WindowSize();
    float s = CanvasScale();
    const float inset = S().bottomInset * s;
    // Without letter-boxing the view starts at the window's top-left corner and gives up only the
    // strip at the bottom.
    if (!S().letterbox) return {0, 0, w.x, std::max(1.0f, w.y - inset)};
    Vector2 ref = ReferenceResolution() * s;
    // The canvas and the strip below it, centred together.
    return {(w.x - ref.x) * 0.5f, (w.y - ref.y - inset) * 0.5f, ref.x, ref.y};
}

Rect UISystem::AreaRect(CanvasArea area) {
    const Vector2 size = CanvasSize();
    switch (area) {
        case CanvasArea::Game: break;
        case CanvasArea::BottomInset: return {0, -S().bottomInset, size.x, S().bottomInset};
        case CanvasArea::Window: {
            // Window y runs down, so the lower-left corner is at the full window height. An
            // 800×600 canvas centred in a 1000×600 window gives {-100, 0, 1000, 600}: the area
            // reaches past the canvas into the bars.
            const Vector2 lowLeft = WindowToCanvas({0, WindowSize().y});
            const Vector2 upRight = WindowToCanvas({WindowSize().x, 0});
            return {lowLeft.x, lowLeft.y, upRight.x - lowLeft.x, upRight.y - lowLeft.y};
        }
    }
    return {0, 0, size.x, size.y};
}

// The inverse of ViewMatrix; a change to one must be matched in the other, or clicks miss what is
// drawn.
Vector2 UISystem::WindowToCanvas(Vector2 p) {
    Rect v = ViewRect();
    float s = CanvasScale();
    return {(p.x - v.x) / s, CanvasSize().y - (p.y - v.y) / s};
}

Vector2 UISystem::CanvasToWindow(Vector2 p) { return ViewMatrix().Apply(p); }

// Overwrites the position, size, scale and rotation of root canvases on each call, so values set
// on them elsewhere do not last.
void UISystem::UpdateCanvasRects() {
    Vector2 size = CanvasSize();
    for (auto& r : S().canvases) {
        Canvas* c = r.Get();
        if (!c || !c->isRootCanvas()) continue;
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        const Rect area = c->area == CanvasArea::Game ? Rect{0, 0, size.x, size.y} : AreaRect(c->area);
        // With anchors and pivot all at the lower left, the anchored position is the rect's
        // lower-left corner and sizeDelta is its full size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {area.x, area.y};
        rt->sizeDelta = {area.width, area.height};
        rt->SetLocalScale(Vector3::One());
        rt->SetLocalRotationZ(0);
    }
}

std::vector<Canvas*> UISystem::SortedCanvases() {
    auto& list = S().canvases;
    // Dead references go first; the loop below relies on this when it uses each canvas without a
    // null check.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& r) { return !r; }), list.end());
    struct Item {
        Canvas* canvas;
        int layer, order;
        std::vector<int> key;
    };
    std::vector<Item> items;
    for (auto& r : list) {
        Canvas* c = r.Get();
        if (!c->isActiveAndEnabled() || c->gameObject()->IsDestroyed() || !c->drawsSeparately()) continue;
        items.push_back({c, Canvas::SortingLayerIndex(c->sortingLayerName), c->sortingOrder, HierarchyKey(c->gameObject())});
    }
    // Sorting layer first, then order, then place in the hierarchy. The stable sort keeps
    // registration order for canvases equal in all three.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(i.canvas);
    return out;
}

void UISystem::BuildDrawList(DrawList& list) {
    Backend* backend = CurrentBackend();
    if ((backend ? backend->Serial() : 0) != S().textureBackend) ResetCaches();
    list.clearColor = LetterboxColor();
    // Canvas rects are set before the layout rebuild, so layout works from the current window
    // size.
    UpdateCanvasRects();
    LayoutRebuilder::RebuildAll();
    // A glyph atlas that starts over mid-walk (it grew, or filled up) leaves the texts walked
    // before it pointing at pages that are gone: walk again, so no frame misses its text.
    for (int pass = 0; pass < 3; ++pass) {
        // Read before the walk and compared after it. At most three passes run, and the last list
        // stands even if the atlas changed again.
        uint64_t atlas = GlyphAtlas::Get().generation();
        list.Clear();
        // A new walker for each pass starts with a clear bar shade; a kept one would count the
        // same dims twice.
        DrawWalker w{list, ViewMatrix()};
        bool barsDrawn = false;
        for (Canvas* c : SortedCanvases()) {
            GameObject* g = c->gameObject();
            // Canvases over the whole window draw over the bars.
            if (c->area == CanvasArea::Window && !barsDrawn) {
                // The shade holds only what was walked so far, so a dim on a canvas drawn after
                // the bars does not darken them a second time.
                DrawBars(list, w.barShade);
                barsDrawn = true;
            }
            GameObject* parent = ParentObject(g);
            // Walk starts at the canvas itself, so alpha from groups above a nested canvas is
            // fetched here. Masks above it do not apply, as the clip starts empty.
            float alpha = parent ? CanvasGroup::InheritedAlpha(parent) : 1.0f;
            if (alpha <= 0) continue;
            w.Walk(g, ParentWorld(g), alpha, {}, true);
        }
        if (!barsDrawn) DrawBars(list, w.barShade);
        if (GlyphAtlas::Get().generation() == atlas) break;
    }
}

void UISystem::DrawBars(DrawList& list, Color shade) {
    // Bars over anything that reaches outside the canvas and the strip below it.
    Rect v = ViewRect();
    // Extending the view by the strip keeps the lower bar from covering what is drawn there.
    v.height += S().bottomInset * CanvasScale();
    Vector2 win = WindowSize();
    Color bar = LetterboxColor();
    const std::vector<BarBand>& bands = S().barBands;
    const float scale = CanvasScale();
    // A bar as the bands continue the canvas's background beside it (one flat quad without bands).
    auto quad = [&](float x0, float y0, float x1, float y1) {
        // Slivers under a hundredth of a pixel are skipped, which also drops the bars on sides
        // where the canvas meets the window edge.
        if (x1 - x0 < 0.01f || y1 - y0 < 0.01f) return;
        auto piece = [&](float top, float bottom, Color ct, Color cb) {
            uint32_t b = list.Begin(0);
            list.vertices.push_back({{x0, top}, ct, {}});
            list.vertices.push_back({{x1, top}, ct, {}});
            list.vertices.push_back({{x1, bottom}, cb, {}});
            list.vertices.push_back({{x0, bottom}, cb, {}});
            list.AddQuad(int(b));
        };
        if (bands.empty()) piece(y0, y1, bar, bar);
        for (size_t i = 0; i < bands.size(); ++i) {
            const BarBand& band = bands[i];
            // Band heights run down from the canvas top. With scale 0.5 and the view at y = 20, a
            // top of 100 lands at pixel 70.
            const float top = v.y + band.top * scale, bottom = v.y + band.bottom * scale;
            // The first band reaches up to the window's top, the last down to its bottom, in its end colours.
            const float from = std::max(y0, i == 0 ? y0 : top), to = std::min(y1, i + 1 == bands.size() ? y1 : bottom);
            if (to - from < 0.01f) continue;
            // The band's colour at a window height, held at the end colours outside the band. A
            // band with almost no height takes its top colour, which avoids dividing by zero.
            auto at = [&](float y) {
                if (bottom - top < 0.01f) return band.topColor;
                return Color::Lerp(band.topColor, band.bottomColor, Mathf::Clamp01((y - top) / (bottom - top)));
            };
            piece(from, to, at(from), at(to));
        }
        // Dimmed as the canvas beside them is.
        if (shade.a > 0) piece(y0, y1, shade, shade);
    };
    // The side bars take the full window height, the other two only the view's width. Nothing
    // overlaps at the corners, where a translucent shade would otherwise be laid on twice.
    quad(0, 0, v.x, win.y);
    quad(v.xMax(), 0, win.x, win.y);
    quad(v.x, 0, v.xMax(), v.y);
    quad(v.x, v.yMax(), v.xMax(), win.y);
}

std::vector<UISystem::RaycastEntry> UISystem::RaycastTargets() {
    std::vector<RaycastEntry> out;
    RaycastWalker w{out};
    for (Canvas* c : SortedCanvases()) {
        GameObject* g = c->gameObject();
        GameObject* parent = ParentObject(g);
        // Skips the whole canvas when the groups above it block no raycasts, since the walk does
        // not look above its root.
        if (parent && !CanvasGroup::InheritedBlocksRaycasts(parent)) continue;
        w.Walk(g, true, {}, true);
    }
    return out;
}

uint64_t UISystem::TextureGeneration() { return S().textureGeneration; }

TextureInfo UISystem::LoadTexture(const std::string& path) { return LoadTexture(path, 0, 0); }

bool UISystem::IsVectorTexture(const std::string& path) {
    State& s = S();
    Backend* backend = CurrentBackend();
    if (backend && backend->Serial() != s.textureBackend) ResetCaches();
    auto it = s.vectorPaths.find(path);
    if (it != s.vectorPaths.end()) return it->second;
    auto bytes = Resources::LoadBytes(path);
    bool vector = bytes && Backend::IsVectorImage(*bytes);
    // Only a known answer is kept: a missing file is logged when it is loaded.
    if (bytes) s.vectorPaths[path] = vector;
    return vector;
}

namespace {
// An SVG's texture: its raster kept from an earlier run when there is one for this document, size
// and rasteriser, else drawn now (and kept for the next run, written off this thread).
TextureInfo LoadVector(Backend& backend, const std::vector<uint8_t>& bytes, int width, int height) {
    const std::string rasterizer = backend.RasterizerName();
    // With no rasteriser name to key by, or the cache turned off, the backend draws the SVG
    // directly and nothing is kept.
    if (rasterizer.empty() || !RasterCache::Enabled()) return backend.LoadVectorImage(bytes, width, height);
    const RasterCache::Key key = RasterCache::KeyOf(bytes, width, height, rasterizer);
    if (auto kept = RasterCache::Find(key)) {
        // Decoded straight into the texture's texels.
        const TextureInfo info = backend.CreateTexture(
            kept->width(), kept->height(), [&](uint8_t* rgba, size_t stride) { return kept->DecodeInto(rgba, stride); });
        if (info.id) return info;
        // A kept raster that yields no texture is thrown away, and the SVG is drawn afresh below.
        RasterCache::Discard(key);
    }
    RgbaImage art;
    if (!backend.RasterizeVector(bytes, width, height, art)) return {};
    const TextureInfo info = backend.CreateTexture(art.width, art.height, art.rgba.data());
    // Stored only once the texture exists, because the move gives the pixels away.
    if (info.id) RasterCache::StoreSoon(key, std::move(art));
    return info;
}
}  // namespace

TextureInfo UISystem::LoadTexture(const std::string& path, int pixelWidth, int pixelHeight) {
    State& s = S();
    Backend* backend = CurrentBackend();
    if (!backend) {
        Log::Warning("texture " + path + " asked for before there is a renderer");
        return {};
    }
    if ((backend ? backend->Serial() : 0) != s.textureBackend) ResetCaches();
    auto kind = s.vectorPaths.find(path);
    // On the first request the kind of file is still unknown, so the lookup uses the bare path.
    // Once it is known to be an SVG, a 64×32 request looks up "path@64x32".
    bool sized = kind != s.vectorPaths.end() && kind->second && pixelWidth > 0 && pixelHeight > 0;
    std::string key = sized ? path + "@" + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) : path;
    auto it = s.textures.find(key);
    if (it != s.textures.end()) return it->second;
    TextureInfo info;
    auto bytes = Resources::LoadBytes(path);
    if (!bytes) {
        Log::Error("texture " + path + " is missing; drawing a plain shape instead");
        // Recorded as not an SVG, so later requests at whatever size find the one failed entry
        // under the bare path.
        s.vectorPaths[path] = false;
    } else if (Backend::IsVectorImage(*bytes)) {
        s.vectorPaths[path] = true;
        sized = pixelWidth > 0 && pixelHeight > 0;
        // The key is built again now that the bytes have shown the kind; the first one may lack
        // the size.
        key = sized ? path + "@" + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) : path;
        if (auto again = s.textures.find(key); again != s.textures.end()) return again->second;
        info = LoadVector(*backend, *bytes, sized ? pixelWidth : 0, sized ? pixelHeight : 0);
        if (!info.id) Log::Error("texture " + path + " is not a readable SVG; drawing a plain shape instead");
    } else {
        s.vectorPaths[path] = false;
        key = path;
        if (auto again = s.textures.find(key); again != s.textures.end()) return again->second;
        info = backend->LoadImage(*bytes);
        if (!info.id) Log::Error("texture " + path + " is not a readable PNG; drawing a plain shape instead");
    }
    // Failures are stored too, with id 0, so the error is logged once and the file is not tried
    // again until ResetCaches.
    s.textures[key] = info;
    return info;
}

void UISystem::ResetCaches() {
    State& s = S();
    Backend* backend = CurrentBackend();
    // Ids mean something only to the backend that issued them. After a switch the old ones are
    // forgotten, not destroyed through the new backend.
    if (backend && backend->Serial() == s.textureBackend)
        for (auto& [path, info] : s.textures)
            if (info.id) backend->DestroyTexture(info.id);
    s.textures.clear();
    s.vectorPaths.clear();
    s.textureBackend = backend ? backend->Serial() : 0;
    ++s.textureGeneration;
    // The atlas is cleared only while it belongs to the current backend, and is then bound to that
    // backend either way.
    if (GlyphAtlas::Get().backendSerial() == (backend ? backend->Serial() : 0)) GlyphAtlas::Get().Clear();
    GlyphAtlas::Get().SetBackend(backend);
}

}  // namespace Engine
