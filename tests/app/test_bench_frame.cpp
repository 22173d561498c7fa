// scene_bench times the frames players get: the scenes it starts (bench/SceneStart.h) draw,
// command by command and vertex by vertex, what the game's own start draws after a player's
// clicks: the island behind, the banner under the canvas, the bars beside it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "SceneStart.h"
#include "app/GameStart.h"
#include "app/StateReport.h"
#include "engine/FrameRequest.h"
#include "engine/backend/Font.h"
#include "engine/backend/HeadlessBackend.h"
#include "support/TempDir.h"

using namespace Engine;
using SceneStart::Screen;

namespace {

// The window-pixel bounds of a command's triangles.
Rect Bounds(const DrawList& list, const DrawCommand& c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        const Vector2 p = list.vertices[size_t(list.indices[i])].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return c.indexCount ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

std::string Describe(const DrawList& list, size_t index) {
    const DrawCommand& c = list.commands[index];
    const Rect b = Bounds(list, c);
    char line[200];
    std::snprintf(line, sizeof line, "command %zu: texture %u, %u triangles over (%.1f, %.1f)-(%.1f, %.1f)%s", index,
                  c.texture, c.indexCount / 3, b.x, b.y, b.xMax(), b.yMax(), c.clip ? ", clipped" : "");
    return line;
}

bool SameVertex(const Vertex& a, const Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// Where the bench's frame first differs from the real one; "" when they are the same.
std::string FirstDifference(const DrawList& bench, const DrawList& real) {
    std::ostringstream out;
    const Color bc = bench.clearColor, rc = real.clearColor;
    if (bc.r != rc.r || bc.g != rc.g || bc.b != rc.b || bc.a != rc.a) return "the clear colours differ";
    const size_t n = std::min(bench.commands.size(), real.commands.size());
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand &b = bench.commands[i], &r = real.commands[i];
        bool same = b.texture == r.texture && b.indexCount == r.indexCount && b.clip == r.clip &&
                    (!b.clip || b.clipRect == r.clipRect);
        uint32_t k = 0;
        for (; same && k < b.indexCount; ++k)
            same = SameVertex(bench.vertices[size_t(bench.indices[b.firstIndex + k])],
                              real.vertices[size_t(real.indices[r.firstIndex + k])]);
        if (!same) {
            out << "bench " << Describe(bench, i) << "\n real " << Describe(real, i);
            if (k > 0) out << "\n (from the vertex of index " << k - 1 << " on: place, colour or texture point)";
            return out.str();
        }
    }
    if (bench.commands.size() == real.commands.size()) return "";
    out << "the bench's frame has " << bench.commands.size() << " commands, the real one " << real.commands.size();
    if (real.commands.size() > n) out << "; the real frame goes on with " << Describe(real, n);
    else out << "; the bench's goes on with " << Describe(bench, n);
    return out.str();
}

class BenchFrameTest : public ::testing::Test {
protected:
    void TearDown() override {
        SceneStart::Stop(app);
        Engine::SceneManager::ClearRegistry();
        Engine::Time::Reset();
    }
    // One frame drawn in full, as the bench times it (a repaint asked for); what the backend got.
    DrawList Frame() {
        FrameRequest::Repaint();
        app->Frame();
        return backend->LastDrawList();
    }
    std::unique_ptr<HeadlessBackend> NewBackend(int width, int height) {
        auto b = std::make_unique<HeadlessBackend>(1.0f / 60, Vector2{float(width), float(height)});
        backend = b.get();
        return b;
    }
    // The frame scene_bench times.
    DrawList BenchFrame(int width, int height, Screen screen) {
        std::string error;
        app = SceneStart::Start(NewBackend(width, height), dir / "bench", screen, error);
        EXPECT_NE(app, nullptr) << error;
        if (!app) return {};
        DrawList list = Frame();
        SceneStart::Stop(app);
        return list;
    }
    // A click as the pointer makes it: down, a frame, up, a frame; then `seconds` of frames.
    void Click(const std::string& button, float seconds) {
        Vector2 at;
        ASSERT_TRUE(App::FindButtonCentre(button, at)) << button;
        for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
            InputEvent e;
            e.type = type;
            e.position = App::ReferenceToWindow(at);
            backend->Push(e);
            app->Frame();
        }
        Run(seconds);
    }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) app->Frame();
    }
    // The game as main starts it (--seed 7 --no-services, a new player), then played to `screen`
    // as a player clicks there; its frame, and the checks that it shows what
    // players see: the banner in its strip under the canvas, the bars beside it, the island behind.
    DrawList RealFrame(int width, int height, Screen screen) {
        World::Get().Reset();
        Time::Reset();
        MainThread::Clear();
        Mivaro::SafeButton::ResetClickThrottle();
        const auto data = dir / "real";  // a new player's
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Platform::OsBridge::SetWritablePath(data);
        Mivaro::UserData::Reload();
        Pelloran::StageCache::Clear();
        Random::Seed(7);
        Platform::Services::SetSwitchedOff(true);
        Font::FindDefaultSoon();
        app = std::make_unique<Application>(NewBackend(width, height));
        app->SetTargetFps(60);
        EXPECT_TRUE(App::StartBeforeFirstScene(*app, Platform::AdMode::Normal));
        EXPECT_TRUE(App::LoadFirstScene(*app));
        // A player's clicks at the bench's moments: the first level's pointer moves on its own.
        Run(1);
        if (screen == SceneStart::GAME) {
            Click("PlayButton", 0.5f);
            Click("TaskRow", 1);
            EXPECT_NE(App::DescribeState().find("\"screen\":\"game\""), std::string::npos) << App::DescribeState();
        }
        DrawList list = Frame();
        EXPECT_TRUE(Platform::AdNetwork::Banner().shown);
        // A driver outside the game (bench/desktop.sh) finds a button's window pixel from the
        // state report's reference space.
        {
            const std::string button = screen == SceneStart::GAME ? "ShuffleButton" : "PlayButton";
            const nlohmann::json state = nlohmann::json::parse(App::DescribeState());
            const nlohmann::json& ref = state["window"]["reference"];
            Vector2 at;
            if (App::FindButtonCentre(button, at)) {
                const Vector2 expected = App::ReferenceToWindow(at);
                EXPECT_NEAR(ref["x"].get<float>() + at.x * ref["scale"].get<float>(), expected.x, 0.01f) << button;
                EXPECT_NEAR(ref["y"].get<float>() + at.y * ref["scale"].get<float>(), expected.y, 0.01f) << button;
            } else {
                ADD_FAILURE() << "no " << button;
            }
        }
        // What surrounds the canvas: the banner's strip below it, the bars beside and above it.
        const Rect view = UISystem::ViewRect();
        const float strip = UISystem::BottomInset() * UISystem::CanvasScale();
        EXPECT_GT(strip, 10);
        bool banner = false, leftBar = view.x < 0.5f, rightBar = leftBar, island = false;
        for (const DrawCommand& c : list.commands) {
            const Rect b = Bounds(list, c);
            if (c.texture && b.y >= view.yMax() - 0.5f && b.yMax() <= view.yMax() + strip + 0.5f && b.height > strip / 2)
                banner = true;
            if (!c.texture && b.x <= 0.01f && b.xMax() >= view.x - 0.5f) leftBar = true;
            if (!c.texture && b.xMax() >= width - 0.01f && b.x <= view.xMax() + 0.5f) rightBar = true;
            if (c.texture && b.width >= view.width * 0.95f && b.height >= view.height * 0.9f) island = true;
        }
        EXPECT_TRUE(banner) << "no picture in the banner's strip";
        EXPECT_TRUE(leftBar && rightBar) << "no bars beside the canvas (" << view.x << ")";
        EXPECT_TRUE(island) << "no picture over the whole canvas";
        return list;
    }

    Support::TempDir dir{"wi-bench-frame"};
    Support::ScopedAssetRoot assets{Support::ShippedAssets()};
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Application> app;
};

TEST_F(BenchFrameTest, TheBenchsHomeAndGameFramesAreTheRealOnes) {
    struct Case {
        int width, height;
        Screen screen;
    };
    for (const Case c : {Case{540, 960, SceneStart::HOME}, Case{540, 960, SceneStart::GAME},
                         Case{1080, 1920, SceneStart::HOME}, Case{1080, 1920, SceneStart::GAME}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + SceneStart::kScreenNames[c.screen]);
        const DrawList bench = BenchFrame(c.width, c.height, c.screen);
        const DrawList real = RealFrame(c.width, c.height, c.screen);
        ASSERT_GT(real.commands.size(), 10u);
        EXPECT_EQ(FirstDifference(bench, real), "");
        SceneStart::Stop(app);
    }
}

}  // namespace
