// The ladder's button on the real home screen: hidden until the final message of the island opens
// the ladder, shown at once then (the message comes over the home screen), in the Tab order beside
// the record, and it opens the next ladder level on the game screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/PopupId.h"
#include "engine/ui/Text.h"
#include "core/SaveWriter.h"
#include "popups/LevelCompletePopup.h"
#include "popups/StageClearFollowUp.h"
#include "puzzle/LadderProgressStore.h"
#include "screens/PopupManager.h"
#include "support/StartedGame.h"
#include "ui_style/Style.h"

using nlohmann::json;

namespace {

class LadderHomeTest : public StartedGameTest {
protected:
    static bool Lists(const json& list, const char* name) { return std::find(list.begin(), list.end(), name) != list.end(); }
    static Engine::GameObject* Shown(const std::string& name) {
        Engine::Component* found = FindFirstComponent(
            [&](Engine::GameObject* g) -> Engine::Component* { return g->name == name ? g->transform() : nullptr; }, false);
        return found ? found->gameObject() : nullptr;
    }
    static Engine::Rect WorldRect(Engine::GameObject* g) { return g->rectTransform()->WorldRect(); }
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
};

TEST_F(LadderHomeTest, TheFinalMessageShowsTheButtonWhichPlaysTheNextLadderLevel) {
    json s = State();
    ASSERT_EQ(s["screen"], "main");
    EXPECT_FALSE(s["ladder"]["open"].get<bool>());
    EXPECT_FALSE(Lists(s["buttons"], "LadderButton")) << s["buttons"].dump();
    EXPECT_FALSE(Lists(s["focusOrder"], "LadderButton")) << s["focusOrder"].dump();

    // The island's follow-up after area 4's last task, as the level-complete popup runs it.
    auto* popups = Quarnell::PopupManager::Instance();
    ASSERT_NE(popups, nullptr);
    auto* complete = popups->Get<Pelloran::LevelCompletePopup>(Mivaro::PopupId::LevelComplete);
    ASSERT_NE(complete, nullptr);
    ASSERT_NE(complete->followUp.Get(), nullptr);
    complete->followUp->Run({7, 11, 0, true, false, true});
    Step(30);
    EXPECT_FALSE(State()["ladder"]["open"].get<bool>()) << "not before the message";
    Step(40);
    s = State();
    ASSERT_EQ(s["dialogs"].size(), 1u);
    EXPECT_TRUE(s["ladder"]["open"].get<bool>());
    Mivaro::SaveWriter::Flush();
    EXPECT_TRUE(Pelloran::LadderProgressStore(dirs->data()).progress().IsOpen()) << "kept in the ladder's own file";
    Click("OkButton");
    Step(40);
    s = State();
    ASSERT_TRUE(s["dialogs"].empty());
    ASSERT_TRUE(Lists(s["buttons"], "LadderButton")) << "shown as the ladder opens: " << s["buttons"].dump();
    // The same row as the record, left of it: just before it in the reading order.
    const json& order = s["focusOrder"];
    const auto ladder = std::find(order.begin(), order.end(), "LadderButton");
    ASSERT_NE(ladder, order.end());
    ASSERT_NE(ladder + 1, order.end());
    EXPECT_EQ(*(ladder + 1), "RecordButton") << order.dump();
    Engine::GameObject* button = Shown("LadderButton");
    Engine::GameObject* record = Shown("RecordButton");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_GE(std::min(WorldRect(button).width, WorldRect(button).height), Style::Space::TOUCH_TARGET);
    EXPECT_FALSE(Overlap(WorldRect(button), WorldRect(record)));
    auto* label = button->GetComponentInChildren<Engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->preferredWidth() + 2 * 20, label->rectTransform()->rect().width) << "\"" << label->text << "\" fills its pill";

    Click("LadderButton");
    Step(40);
    s = State();
    EXPECT_EQ(s["screen"], "game");
    EXPECT_EQ(s["level"]["id"], "ladder_0000");
    EXPECT_EQ(s["ladder"]["playing"], 0);
}

}  // namespace
