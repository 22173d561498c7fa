/*
 * Builds an island area from its layout.json: a background drawing and one object for each usable
 * task entry. BuildArea reads the file and passes each entry to AddTaskObject, which places the
 * object, gives it its states and looks, and attaches the shared animations. Bad data is tolerated
 * in steps: an unusable file leaves the area without art, a nameless task is left out, and a
 * missing number or state gets a default.
 */
#include <nlohmann/json.hpp>

#include <string>

#include "content/UIFactory.h"
#include "content/island/Island.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "island/AreaObject.h"
#include "island/AreaView.h"
#include "engine/JsonReader.h"

namespace Content {

using namespace Engine;
using Mivaro::AreaObject;

namespace {

// An SVG of the area drawn over the whole of `g`'s rect.
void Drawing(GameObject* g, const std::string& file) {
    auto* image = g->AddComponent<Image>();
    image->SetTexture(file);
    image->raycastTarget = false;
}

AreaObject::State StateOf(const nlohmann::json& value, AreaObject::State fallback) {
    // The match is exact, so "on" in lower case, a boolean or a missing value gives the fallback.
    if (!value.is_string()) return fallback;
    if (value == "ON") return AreaObject::State::ON;
    if (value == "OFF") return AreaObject::State::OFF;
    return fallback;
}

float Number(const nlohmann::json& task, const char* key) {
    auto it = task.find(key);
    // A missing or non-numeric entry counts as 0, so a task without a width becomes an object of
    // zero width.
    return it != task.end() && it->is_number() ? it->get<float>() : 0.0f;
}

// One task object: placed by its box (top-left origin in the reference canvas), scaled from its
// centre, with its drawings for the two looks.
void AddTaskObject(Transform* area, const std::string& folder, const nlohmann::json& task) {
    std::string name = task.value("name", "");
    if (name.empty()) {
        Log::Error("island layout " + folder + ": a task without a name is left out");
        return;
    }
    float x = Number(task, "x"), y = Number(task, "y"), w = Number(task, "width"), h = Number(task, "height");
    // The layout measures y downwards from the top left, while the canvas has y up, hence the
    // minus sign. A box at x 100, y 200, sized 50 by 80, gets its centre at {125, -240}.
    GameObject* g = UI::Node(name, area, Place::Anchor(Anchor::TOP_LEFT).At({x + w / 2, -(y + h / 2)}).Size({w, h}));
    // The group also carries the alpha that the task animations fade, so it is needed even though
    // it takes no touches.
    g->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* object = g->AddComponent<AreaObject>();
    // An absent key arrives as a null JSON value, which StateOf turns into OFF for the default
    // state and ON for the result.
    object->SetStates(StateOf(task.value("default_state", nlohmann::json()), AreaObject::State::OFF),
                      StateOf(task.value("result_state", nlohmann::json()), AreaObject::State::ON));
    GameObject* looks[2] = {nullptr, nullptr};
    const char* keys[2] = {"default_file", "result_file"};
    const char* names[2] = {"Default", "Result"};
    for (int i = 0; i < 2; ++i) {
        auto it = task.find(keys[i]);
        // A look without a file name keeps its nullptr, and SetLooks receives it that way.
        if (it == task.end() || !it->is_string()) continue;
        looks[i] = UI::Fill(names[i], g->transform());
        Drawing(looks[i], folder + "/" + it->get<std::string>());
    }
    object->SetLooks(looks[0], looks[1]);
    g->AddComponent<Animator>()->SetController(TaskObjectAnimations());
}

}  // namespace

std::shared_ptr<const AnimatorController> TaskObjectAnimations() {
    // Built on the first call, then shared by the task objects of all areas.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        using P = AnimationTrack::Property;
        auto c = std::make_shared<AnimatorController>();
        AnimatorLayer& layer = c->AddLayer();
        auto scale = [](AnimationCurve curve) {
            return std::vector<AnimationTrack>{AnimationTrack::Float(P::ScaleX, curve),
                                               AnimationTrack::Float(P::ScaleY, curve)};
        };
        // Idle writes scale 1 and alpha 1 explicitly, which restores an object that Off has left
        // at 0 for both.
        AnimationClip idle{"Idle", 1, true, scale(AnimationCurve::Constant(0, 1, 1))};
        idle.tracks.push_back(AnimationTrack::Float(P::CanvasGroupAlpha, AnimationCurve::Constant(0, 1, 1)));
        // Up past full size, a small settle back: the overshoot.
        AnimationClip on{"On", 0.6f, false,
                         scale(AnimationCurve{Keyframe(0, 0, 0, 2.6f), Keyframe(0.62f, 1.1f, 0, 0),
                                              Keyframe(0.82f, 0.97f, 0, 0), Keyframe(1, 1, 0, 0)})};
        // Key times are fractions of the clip's length: the fade-in ends at 0.45 of 0.6 seconds,
        // or 0.27 seconds, before the scale peaks at 0.372 seconds.
        on.tracks.push_back(AnimationTrack::Float(P::CanvasGroupAlpha, AnimationCurve::EaseInOut(0, 0, 0.45f, 1)));
        AnimationClip off{"Off", 0.45f, false,
                          scale(AnimationCurve{Keyframe(0, 1, 0, 0), Keyframe(0.25f, 1.05f, 0, 0),
                                               Keyframe(1, 0, -1.6f, 0)})};
        // The object stays opaque for the first 0.09 seconds (0.2 of 0.45), during most of its
        // small swell, and then fades as it shrinks.
        off.tracks.push_back(AnimationTrack::Float(P::CanvasGroupAlpha, AnimationCurve::EaseInOut(0.2f, 1, 1, 0)));
        layer.AddState("Idle", idle);
        layer.AddState("On", on);
        layer.AddState("Off", off);
        // A newly built object therefore rests at full size instead of playing On.
        layer.defaultState = "Idle";
        return c;
    }();
    return controller;
}

GameObject* BuildArea(int areaId, Transform* parent) {
    std::string folder = "Island/area_" + std::to_string(areaId);
    GameObject* root = UI::Fill("area_" + std::to_string(areaId), parent);
    root->SetActive(false);
    root->AddComponent<Mivaro::AreaView>();
    nlohmann::json layout;
    if (auto text = Resources::LoadText(folder + "/layout.json")) {
        layout = Engine::ParseJson(*text, Engine::ASSET_JSON_LIMITS);
        // Valid JSON of another kind, such as an array, is refused as well, because the lookups
        // below need an object.
        if (layout.is_discarded() || !layout.is_object()) {
            Log::Error("island layout " + folder + "/layout.json is not a JSON object; the area shows no art");
            layout = nlohmann::json::object();
        }
    } else {
        // The layout stays null here; find on a null value returns end(), so both lookups below
        // are skipped.
        Log::Error("island layout " + folder + "/layout.json is missing; the area shows no art");
    }
    if (auto bg = layout.find("background"); bg != layout.end() && bg->is_string())
        Drawing(UI::Fill("Background", root->transform()), folder + "/" + bg->get<std::string>());
    // Objects are created in file order, after the background, and entries that are not objects
    // are passed over.
    if (auto tasks = layout.find("tasks"); tasks != layout.end() && tasks->is_array())
        for (const auto& task : *tasks)
            if (task.is_object()) AddTaskObject(root->transform(), folder, task);
    // Switched on last, so the area view wakes with its task objects already in place.
    root->SetActive(true);
    return root;
}

}  // namespace Content
