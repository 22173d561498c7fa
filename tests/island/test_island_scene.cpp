#include <gtest/gtest.h>

#include "IslandFixture.h"
#include <cmath>

#include "engine/Accessibility.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "dialogs/SafeButton.h"
#include "island/CameraController.h"
#include "island/CameraRotate.h"
#include "island/CarReset.h"
#include "island/IslandScene.h"

using namespace Engine;
using Mivaro::AreaObject;
using Mivaro::IslandScene;
using State = AreaObject::State;

namespace {

InputEvent KeyPress(Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    return e;
}

class IslandSceneTest : public IslandTest {
protected:
    void SetUp() override {
        IslandTest::SetUp();
        SceneManager::RegisterScene("Island", [this](Scene&) {
            // The root starts inactive and is switched on last, so IslandScene already has its
            // area root and back button when it wakes.
            GameObject* root = GameObject::CreateUI("Root", nullptr, false);
            root->AddComponent<Canvas>();
            GameObject* areaRoot = GameObject::CreateUI("AreaRoot", root->transform());
            GameObject* back = GameObject::CreateUI("BackButton", root->transform());
            back->AddComponent<Image>();
            back->AddComponent<Button>();
            auto* button = back->AddComponent<Mivaro::SafeButton>();
            auto* scene = root->AddComponent<IslandScene>();
            scene->SetAreaRoot(areaRoot->transform());
            scene->SetBackButton(button);
            root->SetActive(true);
        });
        SceneManager::RegisterScene("Home", [this](Scene&) { ++homeLoads; });
    }
    void TearDown() override {
        // AreaId is static and outlives the fixture, so a value such as 0 or 3 would otherwise
        // leak into the next test.
        IslandScene::AreaId = 1;
        IslandTest::TearDown();
    }
    int homeLoads = 0;
};

TEST_F(IslandSceneTest, AreaThreeShowsEveryObjectFinishedWhateverTheRecordSays) {
    // Task01 goes from ON to OFF, so its finished look is a hidden object. That is why the loop
    // compares activity with the result state instead of expecting all four to be visible.
    RegisterArea(3, {{"Task00"}, {"Task01", State::ON, State::OFF}, {"Task02"}, {"Task03"}});
    // The saved stage lies before area 3, inside it and beyond it. The view must come out the same
    // for all three.
    for (auto [area, task] : {std::pair{1, 0}, std::pair{3, 1}, std::pair{4, 6}}) {
        SetStage(area, task);
        IslandScene::AreaId = 3;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Island"));
        Step();
        auto* scene = FindObjectOfType<IslandScene>();
        ASSERT_NE(scene->View(), nullptr);
        EXPECT_EQ(scene->View()->AreaId(), 3);
        ASSERT_EQ(scene->View()->AllObjects().size(), 4u);
        for (AreaObject* o : scene->View()->AllObjects()) {
            EXPECT_TRUE(o->ShowsResult()) << o->gameObject()->name;
            EXPECT_EQ(o->gameObject()->activeSelf(), o->resultState() == State::ON) << o->gameObject()->name;
        }
    }
}

TEST_F(IslandSceneTest, AMissingAreaIsLoggedAndTheBackButtonStillLeadsHomeOnce) {
    IslandScene::AreaId = 0;  // no lower bound here: "area_0" does not exist
    RegisterArea(1, Tasks(2));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Island"));
    Step();
    EXPECT_EQ(FindObjectOfType<IslandScene>()->View(), nullptr);
    int named = 0;
    for (auto& l : logs)
        if (l.find("Prefab/Area/area_0") != std::string::npos) ++named;
    // Exactly one line: the failure has to be reported, and not again on a later frame.
    EXPECT_EQ(named, 1);
    Step(15);  // past the click throttle's first window
    Button* back = FindObjectOfType<Button>();
    auto* safe = back->GetComponent<Mivaro::SafeButton>();
    back->Press();
    EXPECT_FALSE(safe->OnClicked);  // it has let go of its action: a later tap does nothing
    back->Press();
    Step();  // the scene changes at the end of the frame, and the button with it
    EXPECT_EQ(homeLoads, 1);
}

// Q and E turn the view a quarter each way; the flat picture only swings a little on the way
// and is level again when the turn settles. R puts an object back.
TEST_F(IslandSceneTest, CameraHelpersFollowTheirKeys) {
    MakeCanvas();
    GameObject* rig = GameObject::Create("Rig");
    auto* rotate = rig->AddComponent<Mivaro::CameraRotate>();
    rotate->rotationAmount = 10;  // Start puts the designed values back
    Step();
    EXPECT_EQ(rotate->rotationAmount, 90);
    EXPECT_NEAR(rig->transform()->localRotationZ(), 0, 1e-3);
    constexpr float MAX = Mivaro::CameraRotate::MAX_SWING;
    // Frames until the turn settles: every frame within the swing, the widest near MAX.
    auto settle = [&](float sign) {
        float widest = 0;
        for (int i = 0; i < 60 * 4; ++i) {
            Step();
            float z = rig->transform()->localRotationZ();
            EXPECT_LE(std::fabs(z), MAX + 1e-3) << "frame " << i;
            if (std::fabs(z) > std::fabs(widest)) widest = z;
        }
        EXPECT_GT(widest * sign, MAX * 0.5f) << "the turn shows no swing";
        EXPECT_NEAR(rig->transform()->localRotationZ(), 0, 0.05) << "the picture is not level again";
        EXPECT_NEAR(rig->transform()->localScale().x, 1, 1e-3);
    };
    backend->Push(KeyPress(Key::Q));
    Step();
    EXPECT_EQ(rotate->destEuler.y, Mivaro::CameraRotate::REST_YAW + 90);
    EXPECT_FALSE(app->AwaitsInput()) << "the turn asks for its next frame";
    settle(1);
    EXPECT_NEAR(rotate->currEuler.y, Mivaro::CameraRotate::REST_YAW + 90, 0.5);
    backend->Push(KeyPress(Key::E));
    backend->Push(KeyPress(Key::E));  // one fresh press per frame counts
    Step();
    EXPECT_EQ(rotate->destEuler.y, Mivaro::CameraRotate::REST_YAW);
    settle(-1);  // back the other way: the lean follows the turn
    backend->Push(KeyPress(Key::E));
    Step();
    backend->Push(KeyPress(Key::E));  // a second quarter on the way: still within the swing
    settle(-1);
    EXPECT_EQ(rotate->destEuler.y, Mivaro::CameraRotate::REST_YAW - 180);
    EXPECT_EQ(rotate->currEuler.x, Mivaro::CameraRotate::REST_PITCH);

    // Reduced motion: the angles still follow the keys, the picture never moves.
    Accessibility::SetReducedMotion(true);
    backend->Push(KeyPress(Key::Q));
    for (int i = 0; i < 60 * 2; ++i) {
        Step();
        EXPECT_EQ(rig->transform()->localRotationZ(), 0) << "frame " << i;
        EXPECT_EQ(rig->transform()->localScale().x, 1) << "frame " << i;
    }
    EXPECT_NEAR(rotate->currEuler.y, Mivaro::CameraRotate::REST_YAW - 90, 0.5);
    Accessibility::SetReducedMotion(false);

    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Mivaro::CarReset>();
    car->transform()->SetPosition({40, 25, 0});
    car->transform()->SetLocalRotationZ(30);
    GameObject* camera = GameObject::Create("Camera");
    camera->transform()->SetPosition({50, 100, 0});
    auto* follow = camera->AddComponent<Mivaro::CameraController>();
    follow->player = Ref<GameObject>(car);
    Step();
    EXPECT_EQ(follow->offset, (Vector3{10, 75, 0}));
    backend->Push(KeyPress(Key::R));
    Step();
    EXPECT_EQ(car->transform()->position(), (Vector3{-166, 35, 0}));
    EXPECT_EQ(car->transform()->localRotationZ(), 0);
    EXPECT_EQ(camera->transform()->position(), (Vector3{-156, 110, 0}));
}

// A picture tilted by a swing and grown by CoverScale still covers every corner of its own rect.
TEST(CameraRotateCover, TheGrownPictureCoversItsRect) {
    constexpr float DEG = 3.14159265f / 180;
    struct Case {
        float swing, w, h;
    };
    for (Case c : {Case{0, 500, 900}, Case{3, 500, 900}, Case{-3, 500, 900}, Case{2, 900, 500},
                   Case{3, 1080, 1920}, Case{1.5f, 400, 400}}) {
        float s = Mivaro::CameraRotate::CoverScale(c.swing, c.w, c.h);
        EXPECT_GE(s, 1.0f);
        EXPECT_LT(s, 1.12f) << "grows more than a swing needs";
        float a = c.swing * DEG;
        for (float cx : {-c.w / 2, c.w / 2})
            for (float cy : {-c.h / 2, c.h / 2}) {
                // The rect's corner in the picture's own (unturned, unscaled) frame.
                float px = (std::cos(a) * cx + std::sin(a) * cy) / s, py = (-std::sin(a) * cx + std::cos(a) * cy) / s;
                EXPECT_LE(std::fabs(px), c.w / 2 + 1e-2f) << c.swing << " " << c.w << "x" << c.h;
                EXPECT_LE(std::fabs(py), c.h / 2 + 1e-2f) << c.swing << " " << c.w << "x" << c.h;
            }
    }
}

}  // namespace
