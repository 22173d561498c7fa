// Building and rendering the draw list of a 300-element screen (panels with shadows, images,
// bars and texts), headless and through SDL's software renderer on the offscreen driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace Engine;

namespace {

// Anchors and pivot all sit on the parent's (0, 0) corner, so pos is the offset between the two
// corners. With the anchors at one point there is no stretching, and sizeDelta is the element's
// full size.
RectTransform* Rect(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = GameObject::CreateUI(name, parent)->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

Image* Img(const char* name, Transform* parent, Vector2 pos, Vector2 size, Color c) {
    auto* img = Rect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    img->color = c;
    return img;
}

Text* Label(Transform* parent, Vector2 pos, Vector2 size, const std::string& s, float fontSize, Color c) {
    auto* t = Rect("label", parent, pos, size)->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

// A task list: 30 cards of 10 elements each, in three columns.
int BuildScreen() {
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count; without the reset, the cards of an earlier call would stay in the world and
    // be drawn too.
    World::Get().Reset();
    Time::Reset();
    auto* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    UISystem::UpdateCanvasRects();
    Transform* root = canvasObject->transform();
    const Color ink = Color::Hex("#2C3E50"), grey = Color::Hex("#7F8C8D");
    // The modulos 8 and 6 below must match the lengths of these two arrays. Colour and title pairs
    // repeat after 24 cards, so card 24 looks like card 0 apart from its numbers and bar.
    const char* colors[] = {"#E67E22", "#27AE60", "#8E44AD", "#C0392B", "#16A085", "#D35400", "#2980B9", "#F39C12"};
    const char* titles[] = {"ことばの島", "Word Island", "タスク", "Harbour", "灯台の丘", "Market"};
    int count = 0;
    for (int i = 0; i < 30; ++i) {
        Color task = Color::Hex(colors[i % 8]);
        // Card 4 is in column 1, row 1: x = 370, y = 210. Steps of 350 and 190 leave gaps of 20
        // around cards of 330 x 170, and the last card ends at 1050 x 1900, inside the 1080 x 1920
        // canvas.
        float x = 20 + float(i % 3) * 350, y = 20 + float(i / 3) * 190;
        Image* card = Img("card", root, {x, y}, {330, 170}, Color(1, 1, 1, 0.96f));
        card->SetRounded(40);
        card->shadow.enabled = true;
        Transform* c = card->transform();
        Image* icon = Img("icon", c, {16, 50}, {70, 70}, task);
        icon->shape = Image::Shape::Circle;
        Label(c, {100, 110}, {220, 50}, titles[i % 6], 44, ink);
        Label(c, {100, 76}, {220, 34}, "レベル " + std::to_string(i + 1) + " / 20", 30, grey);
        // A radius of half the height (8 of 16, and 19 of 38 for the button) makes the ends half
        // circles.
        Img("bar", c, {100, 52}, {210, 16}, Color::Hex("#ECF0F1"))->SetRounded(8);
        Image* fill = Img("fill", c, {100, 52}, {210, 16}, task);
        fill->SetRounded(8);
        fill->type = Image::Type::Filled;
        // Runs from 0 for card 0 to 0.9 for card 9, then starts again, so empty and partly filled
        // bars are both drawn.
        fill->fillAmount = float(i % 10) / 10.0f;
        Image* button = Img("button", c, {190, 8}, {130, 38}, task);
        button->SetRounded(19);
        // Parented to the button, so its position counts from the button's corner and not the
        // card's.
        Label(button->transform(), {20, 0}, {100, 38}, "Play", 30, Color::White());
        Image* coin = Img("coin", c, {16, 10}, {32, 32}, Color::Hex("#F1C40F"));
        coin->shape = Image::Shape::Circle;
        coin->outline.enabled = true;
        coin->outline.color = Color::Hex("#D4AC0D");
        Label(c, {54, 8}, {120, 36}, std::to_string(100 + i * 7), 30, ink);
        // Kept by hand: the card, its icon, bar, fill, button and coin, and four labels. Change it
        // when an element is added or removed; the canvas itself is not counted.
        count += 10;
    }
    return count;
}

void BM_BuildDrawList(benchmark::State& state) {
    auto app = std::make_unique<Application>(std::make_unique<HeadlessBackend>(1.0f / 60, Vector2{540, 960}));
    UISystem::SetReferenceResolution({1080, 1920});  // the game's portrait canvas
    UISystem::Install(*app);
    int elements = BuildScreen();
    app->Frame();  // meshes and glyphs made once
    DrawList list;
    for (auto _ : state) {
        // Emptied before each build, so that the list holds one frame and the counters after the
        // loop describe a single screen.
        list.Clear();
        UISystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = elements;
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["commands"] = double(list.commands.size());
    UISystem::Uninstall();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

void BM_RenderFrame(benchmark::State& state) {
    // Has to be set before the SdlBackend is made, since SDL picks its video driver when video
    // starts; the 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlOptions o;
    o.offscreen = true;
    o.audio = false;
    o.fixedFrameTime = 1.0f / 60;
    o.width = int(state.range(0));
    o.height = int(state.range(1));
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>(std::make_unique<SdlBackend>(o));
    } catch (const std::exception& e) {
        // Without a working backend the run is reported as skipped. Returning here is fine because
        // the UI system is not installed yet.
        state.SkipWithError(e.what());
        return;
    }
    UISystem::SetReferenceResolution({1080, 1920});  // the game's portrait canvas
    UISystem::Install(*app);
    BuildScreen();
    app->Frame();
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        UISystem::BuildDrawList(list);
        app->backend().Render(list);
        app->backend().Present();
    }
    // Outside the timed loop. The value is a prefix: "out/ui" at width 540 writes out/ui540.png.
    if (const char* shot = std::getenv("WI_UI_BENCH_SHOT")) app->backend().SaveScreenshot(shot + std::to_string(o.width) + ".png");
    state.counters["triangles"] = double(list.indices.size() / 3);
    UISystem::Uninstall();
    // The objects are dropped while the application still exists; app is destroyed only on return.
    World::Get().Reset();
}
// Both sizes have the canvas's 9:16 shape, so the layout is the same and the larger one has four
// times the pixels to fill.
BENCHMARK(BM_RenderFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
