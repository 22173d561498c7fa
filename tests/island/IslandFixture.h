/*
 * Gives island tests an area prefab built from a list of task objects, an empty prefab registry
 * and a player record they can set. RegisterArea stores a builder under the area's path; a test
 * then sets the stage, makes a canvas, instantiates the loaded prefab and initializes its
 * AreaView. The prefab registry outlives a single test, so it is emptied both before and after
 * each one.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/UserData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "island/AreaObject.h"
#include "island/AreaView.h"
#include "support/GameDirs.h"
#include "support/UITest.h"

// Area templates made in the test: task objects with chosen names and states, each with an
// animator whose "On" lasts 0.6 s and "Off" 0.4 s.
class IslandTest : public UITest {
public:
    // A task object of the area template: its name, the states of its two looks, and whether the
    // template builds it active.
    struct TaskObjectStates {
        std::string name;
        // With these two defaults an object is hidden until its task is finished and shown
        // afterwards.
        Mivaro::AreaObject::State defaultState = Mivaro::AreaObject::State::OFF;
        Mivaro::AreaObject::State resultState = Mivaro::AreaObject::State::ON;
        bool templateActive = true;  // the look the template gives it
    };
    static constexpr float ON_SECONDS = 0.6f, OFF_SECONDS = 0.4f;
    static std::vector<TaskObjectStates> Tasks(int count) {
        std::vector<TaskObjectStates> out;
        for (int i = 0; i < count; ++i) out.push_back({Name(i)});
        return out;
    }
    // Pads to two digits at least and never cuts: 7 gives "Task07", 499 gives "Task499". The
    // longest int takes 11 characters, which with "Task" and the terminator just fills the 16
    // bytes.
    static std::string Name(int task) {
        char n[16];
        std::snprintf(n, sizeof n, "Task%02d", task);
        return n;
    }

protected:

    void SetUp() override {
        UITest::SetUp();
        dirs = std::make_unique<Support::GameDirs>("wi_island");
        Engine::Resources::ClearPrefabs();
    }
    // Undoes SetUp in reverse, so the directories go before the base fixture is torn down.
    void TearDown() override {
        Engine::Resources::ClearPrefabs();
        dirs.reset();
        UITest::TearDown();
    }

    static std::shared_ptr<const Engine::AnimatorController> TaskAnimations() {
        using namespace Engine;
        auto c = std::make_shared<AnimatorController>();
        AnimatorLayer& layer = c->AddLayer();
        // Idle has no tracks, so resting in the default state leaves the scale alone; On and Off
        // run mirrored curves, 0 to 1 and 1 to 0.
        layer.AddState("Idle", AnimationClip{"Idle", 1, true, {}});
        AnimationClip on{"On", ON_SECONDS, false,
                         {AnimationTrack::Float(AnimationTrack::Property::ScaleX, AnimationCurve::Linear(0, 0, 1, 1)),
                          AnimationTrack::Float(AnimationTrack::Property::ScaleY, AnimationCurve::Linear(0, 0, 1, 1))}};
        AnimationClip off{"Off", OFF_SECONDS, false,
                          {AnimationTrack::Float(AnimationTrack::Property::ScaleX, AnimationCurve::Linear(0, 1, 1, 0)),
                           AnimationTrack::Float(AnimationTrack::Property::ScaleY, AnimationCurve::Linear(0, 1, 1, 0))}};
        layer.AddState("On", on);
        layer.AddState("Off", off);
        layer.defaultState = "Idle";
        return c;
    }

    // Registers "Prefab/Area/area_{id}" holding the given task objects (under a "Land" child, as
    // authored art nests them).
    void RegisterArea(int areaId, std::vector<TaskObjectStates> objects) {
        std::string path = "Prefab/Area/area_" + std::to_string(areaId);
        // The list is captured by value because the builder is kept in the registry after this
        // call has returned.
        Engine::Resources::RegisterPrefab(path, [areaId, objects](Engine::Transform* parent) {
            using namespace Engine;
            GameObject* root = GameObject::CreateUI("area_" + std::to_string(areaId), parent, false);
            root->AddComponent<Mivaro::AreaView>();
            GameObject* land = GameObject::CreateUI("Land", root->transform());
            for (const TaskObjectStates& object : objects) {
                GameObject* g = GameObject::CreateUI(object.name, land->transform());
                g->rectTransform()->sizeDelta = {200, 200};
                g->AddComponent<Image>();
                g->AddComponent<Animator>()->SetController(TaskAnimations());
                g->AddComponent<Mivaro::AreaObject>()->SetStates(object.defaultState, object.resultState);
                // Set after SetStates, so the template's look is the one an object keeps when no
                // AreaView changes it.
                g->SetActive(object.templateActive);
            }
            // The root is activated last, once every task object has its components and states.
            root->SetActive(true);
            return root;
        });
    }
    static void SetStage(int area, int task) { Support::SetPosition(area, task, 0); }
    // Gives null when the path is not found; root itself must not be null.
    static Engine::GameObject* Child(Engine::GameObject* root, const std::string& path) {
        Engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    std::unique_ptr<Support::GameDirs> dirs;
};
