// The game screen drawn in part: every frame of recorded play (a drag across the wheel, a wrong
// word shaking, a found word flying to the board, the level-complete popup opening, the next level
// coming in) drawn only
// where it changed is, byte for byte, the frame a full redraw gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SceneStart.h"
#include "app/StateReport.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/backend/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/LetterUI.h"
#include "puzzle_ui/LetterWheel.h"
#include "support/GameDirs.h"

using namespace Engine;

namespace {

struct Size {
    int width, height;
};

class DamagedFramesTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dirs = std::make_unique<Support::GameDirs>("wi-damaged-frames", Support::GameDirs::Assets::Shipped);
        SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        o.fixedFrameTime = 1.0f / 60;
        o.width = GetParam().width;
        o.height = GetParam().height;
        std::unique_ptr<SdlBackend> b;
        try {
            b = std::make_unique<SdlBackend>(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
        backend = b.get();
        ASSERT_TRUE(backend->SoftwareRenderer());
        // The game as main starts it, on the game screen of the first level.
        std::string error;
        app = SceneStart::Start(std::move(b), dirs->data(), SceneStart::GAME, error);
        ASSERT_NE(app, nullptr) << error;
    }
    void TearDown() override {
        if (app) SceneStart::Stop(app);
        SceneManager::ClearRegistry();
        Time::Reset();
        dirs.reset();
    }

    // One frame, then the same frame drawn whole over it: both must hold the same bytes.
    void Frame() {
        const SdlBackend::RedrawStats before = backend->Redraws();
        app->Frame();
        ++frames;
        const SdlBackend::RedrawStats after = backend->Redraws();
        partial += after.partialFrames - before.partialFrames;
        if (after.partialFrames == before.partialFrames) return;  // whole or not drawn: nothing to compare
        int w = 0, h = 0, w2 = 0, h2 = 0;
        lastDamage = backend->LastDamage();
        ASSERT_TRUE(backend->ReadPixels(inPart, w, h));
        backend->RedrawAll();
        backend->Render(app->drawList());
        ASSERT_TRUE(backend->ReadPixels(whole, w2, h2));
        ASSERT_EQ(w, w2);
        ASSERT_EQ(h, h2);
        if (inPart == whole) return;
        size_t first = 0, count = 0;
        for (size_t i = 0; i < whole.size(); i += 4) {
            if (std::equal(whole.begin() + long(i), whole.begin() + long(i) + 4, inPart.begin() + long(i))) continue;
            if (count++ == 0) first = i / 4;
        }
        std::string where;
        for (const auto& r : lastDamage)
            where += " [" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                     std::to_string(r.h) + "]";
        ADD_FAILURE() << phase << ", frame " << frames << ": " << count << " pixels differ, the first at ("
                      << first % size_t(w) << ", " << first / size_t(w) << "); damage" << where;
        ++failedFrames;
    }
    void Frames(int n) {
        for (int i = 0; i < n && failedFrames < 3; ++i) Frame();
    }
    void Pointer(InputEvent::Type type, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        backend->Inject(e);
    }
    void Tap(const std::string& buttonName) {
        Component* button = FindFirstComponent(
            [&](GameObject* g) -> Component* { return g->name == buttonName ? g->GetComponent<Button>() : nullptr; },
            false);
        ASSERT_NE(button, nullptr) << buttonName;
        const Vector2 at = UISystem::CanvasToWindow(button->gameObject()->rectTransform()->WorldRect().center());
        Mivaro::SafeButton::ResetClickThrottle();
        Pointer(InputEvent::Type::PointerDown, at);
        Frame();
        Pointer(InputEvent::Type::PointerUp, at);
        Frame();
    }
    static nlohmann::json State() { return nlohmann::json::parse(App::DescribeState()); }
    static bool Found(const std::string& word) {
        const nlohmann::json state = State();  // held: a member of the temporary would dangle
        for (const auto& f : state["level"]["found"])
            if (f.get<std::string>() == word) return true;
        return false;
    }
    Vector2 LetterAt(Pelloran::LetterUI* l) const {
        return UISystem::CanvasToWindow(l->gameObject()->rectTransform()->WorldRect().center());
    }
    // A drag from letter to letter, a few pointer moves between each, then the release.
    void Drag(const std::vector<Pelloran::LetterUI*>& letters) {
        ASSERT_FALSE(letters.empty());
        Vector2 at = LetterAt(letters[0]);
        Pointer(InputEvent::Type::PointerDown, at);
        Frame();
        for (size_t i = 1; i < letters.size(); ++i) {
            const Vector2 to = LetterAt(letters[i]);
            for (int s = 1; s <= 6; ++s) {
                Pointer(InputEvent::Type::PointerMove, at + (to - at) * (float(s) / 6));
                Frame();
            }
            at = to;
        }
        Pointer(InputEvent::Type::PointerUp, at);
        Frame();
    }
    // The wheel's letters that spell `word`, each used once.
    std::vector<Pelloran::LetterUI*> Spell(const std::string& word) {
        std::vector<Pelloran::LetterUI*> out;
        auto* wheel = FindObjectOfType<Pelloran::LetterWheel>();
        if (!wheel) return out;
        std::vector<bool> used(wheel->letterUIs.size());
        for (char c : word) {
            for (size_t i = 0; i < wheel->letterUIs.size(); ++i) {
                Pelloran::LetterUI* l = wheel->letterUIs[i].Get();
                if (used[i] || !l || l->Letter().size() != 1 || std::tolower(l->Letter()[0]) != std::tolower(c)) continue;
                used[i] = true;
                out.push_back(l);
                break;
            }
        }
        return out;
    }

    std::unique_ptr<Support::GameDirs> dirs;
    std::unique_ptr<Application> app;
    SdlBackend* backend = nullptr;
    std::vector<uint8_t> inPart, whole;
    std::vector<Batching::PixelRect> lastDamage;
    std::string phase = "start";
    int frames = 0, failedFrames = 0;
    long long partial = 0;
};

TEST_P(DamagedFramesTest, RecordedPlayDrawnInPartMatchesFullRedraws) {
    phase = "the game screen";
    Frames(30);
    Pelloran::GameController* gc = Pelloran::GameController::Instance();
    ASSERT_TRUE(gc && gc->CurrentActiveLevel().has_value());
    const auto& words = gc->CurrentActiveLevel()->levelData->Words();
    ASSERT_GE(words.size(), 2u);
    auto* wheel = FindObjectOfType<Pelloran::LetterWheel>();
    ASSERT_NE(wheel, nullptr);

    // Every letter in the wheel's order: no word of the level; the wheel shakes it off.
    phase = "a wrong word";
    std::vector<Pelloran::LetterUI*> all;
    std::string spelled;
    for (auto& r : wheel->letterUIs)
        if (r.Get()) {
            all.push_back(r.Get());
            spelled += r.Get()->Letter();
        }
    Drag(all);
    Frames(50);
    for (const auto& w : words) ASSERT_FALSE(Found(w.Word)) << spelled << " found " << w.Word;

    phase = "a found word";
    Drag(Spell(words[0].Word));
    Frames(80);
    EXPECT_TRUE(Found(words[0].Word));

    phase = "the level's end and its popup";
    for (size_t i = 1; i < words.size(); ++i) {
        gc->OnWordSelected(words[i].Word);
        Frames(20);
    }
    Frames(200);
    EXPECT_EQ(State()["popups"], nlohmann::json::array({"level_complete"}));
    phase = "on to the next level";
    Tap("NextButton");
    Frames(90);
    EXPECT_EQ(State()["level"]["index"], 1);
    EXPECT_EQ(failedFrames, 0);
    // Most frames of play were drawn in part (the first one, the screen changes and the popup's
    // dimming are drawn whole).
    EXPECT_GT(partial, frames / 3) << partial << " of " << frames << " frames drawn in part";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DamagedFramesTest, ::testing::Values(Size{540, 960}, Size{701, 1013}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
