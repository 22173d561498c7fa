/*
 * Builds the ground the dialog tests stand on: message-box templates, a dialog host, loose dialogs
 * and input helpers. SetUp registers two prefab builders under the resource paths for the one- and
 * two-button boxes, so a box asked for by path is assembled in code by BuildMessageBox. Tests then
 * create the host with MakeHost, step the clock in fixed frames and read the results from
 * callbacks, from the strings gathered in calls or from an animator's state name. The prefab
 * registry and the click throttle are shared between tests, so both are reset around each one.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/ResourcePath.h"
#include "dialogs/EmptyUI.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RootCanvas.h"
#include "dialogs/SafeButton.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/UITest.h"

// The UI test app (window 540 × 960) with frames of 0.05 s, and a dialog host built the way its
// template is: a canvas kept across scene loads, the dialog container and the blocker. Dialog
// templates here have an animator whose "Open" and "Close" last 0.5 s each (10 frames), unless a
// test asks for templates without one.
class DialogsTest : public UITest {
protected:
    static constexpr float kFrame = 0.05f;
    static constexpr float kStateLength = 0.5f;

    // Prefabs left by an earlier test go before the new ones are registered, and the throttle is
    // reset because its last click time outlives a single test. The frame time must be set before
    // the closing steps, which then add 6 × 0.05 = 0.3 s of real time, more than the 0.2 s a tap
    // has to wait.
    void SetUp() override {
        UITest::SetUp();
        SetFrameTime(kFrame);
        Engine::Resources::ClearPrefabs();
        Mivaro::SafeButton::ResetClickThrottle();
        RegisterTemplates();
        // Real time starts past the first throttle window, as it does on a device.
        Step(6);
    }
    // The registered builders hold a pointer into this fixture, so they are dropped before it is
    // destroyed.
    void TearDown() override {
        Engine::Resources::ClearPrefabs();
        UITest::TearDown();
    }

    // ---- templates ---------------------------------------------------------------------------

    static std::shared_ptr<Engine::AnimatorController> DialogController() {
        auto c = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer& layer = c->AddLayer();
        using P = Engine::AnimationTrack::Property;
        // Each clip is one straight alpha ramp over normalised time 0 to 1; the length stretches
        // it to seconds. Halfway through Open, at 0.25 s, the alpha is 0.5.
        auto clip = [](float length, float from, float to) {
            Engine::AnimationClip k;
            k.length = length;
            k.tracks.push_back(Engine::AnimationTrack::Float(P::CanvasGroupAlpha, Engine::AnimationCurve::Linear(0, from, 1, to)));
            return k;
        };
        // The default state holds alpha at 0, so an animated dialog stays invisible until it is
        // told to open.
        layer.AddState("Hidden", clip(0.1f, 0, 0));
        layer.AddState("Open", clip(kStateLength, 0, 1));
        layer.AddState("Close", clip(kStateLength, 1, 0));
        layer.defaultState = "Hidden";
        // The transitions start from any state, so a close can also cut in while the opening still
        // plays. The state names here must stay in line with the list in StateName.
        layer.AddAnyStateTransition("Open", Mivaro::Constants::AnimationName::Open);
        layer.AddAnyStateTransition("Close", Mivaro::Constants::AnimationName::Close);
        return c;
    }

    // A dialog object of type T: its own canvas, a canvas group, a full-size image (so it takes
    // touches) and, when asked, the animator.
    template <class T>
    static T* MakeDialogObject(const std::string& name, Engine::Transform* parent, bool animated) {
        // The object is created inactive and returned that way. Callers finish the animator,
        // bindings or callbacks they need and then activate it, so that start-up code doesn't meet
        // a half-built dialog.
        Engine::GameObject* g = Engine::GameObject::CreateUI(name, parent, false);
        g->AddComponent<Engine::Canvas>();
        g->AddComponent<Engine::CanvasGroup>();
        g->AddComponent<Engine::Image>()->color = Engine::Color(0, 0, 0, 0.5f);
        T* dialog = g->AddComponent<T>();
        if (animated) {
            auto* animator = g->AddComponent<Engine::Animator>();
            animator->SetController(DialogController());
            // Without this call the dialog has no animator assigned by the fixture, which is the
            // case the unanimated templates exist to cover.
            dialog->SetAnimator(animator);
        }
        return dialog;
    }

    static Mivaro::SafeButton* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 centre) {
        Engine::GameObject* g = Engine::GameObject::CreateUI(name, parent);
        auto* rt = g->rectTransform();
        // Both anchors sit on one corner of the parent, so the position is a plain offset from
        // that corner and sizeDelta is the real size. A button centred at x = 540 covers 390 to
        // 690.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = {300, 120};
        g->AddComponent<Engine::Image>();
        g->AddComponent<Engine::Button>();
        return g->AddComponent<Mivaro::SafeButton>();
    }
    static Engine::Text* MakeText(const std::string& name, Engine::Transform* parent) {
        return Engine::GameObject::CreateUI(name, parent)->AddComponent<Engine::Text>();
    }

    // The two message-box templates: OK at (540, 400) on the one-button box; OK at (740, 400) and
    // Cancel at (340, 400) on the two-button box.
    static Engine::GameObject* BuildMessageBox(Engine::Transform* parent, bool cancel, bool animated) {
        auto* box = MakeDialogObject<Mivaro::MessageBox>(cancel ? "MessageBoxOkCancel" : "MessageBoxOk", parent, animated);
        Engine::Transform* t = box->transform();
        Engine::Text* title = MakeText("Title", t);
        Engine::Text* body = MakeText("Body", t);
        // At 300 wide, OK at 740 covers 590 to 890 and Cancel at 340 covers 190 to 490, so a tap
        // on one centre can't hit the other.
        Mivaro::SafeButton* ok = MakeButton("OkButton", t, {cancel ? 740.0f : 540.0f, 400});
        Engine::Text* okText = MakeText("Label", ok->transform());
        // The one-button box binds null for both the cancel button and its label; the same
        // condition guards the next line, so the null button is not dereferenced.
        Mivaro::SafeButton* cancelButton = cancel ? MakeButton("CancelButton", t, {340, 400}) : nullptr;
        Engine::Text* cancelText = cancel ? MakeText("Label", cancelButton->transform()) : nullptr;
        // Binding comes before activation, so the box already has its texts and buttons when it
        // wakes.
        box->Bind(title, body, ok, cancelButton, okText, cancelText);
        box->gameObject()->SetActive(true);
        return box->gameObject();
    }

    void RegisterTemplates() {
        // The builders keep the address of the flag, not its value. A test can therefore change
        // animatedTemplates after SetUp, and the next box built follows the new setting.
        const bool* animated = &animatedTemplates;
        Engine::Resources::RegisterPrefab(Mivaro::ResourcePath::PREFAB_MESSAGE_BOX_OK, [animated](Engine::Transform* p) {
            return BuildMessageBox(p, false, *animated);
        });
        Engine::Resources::RegisterPrefab(Mivaro::ResourcePath::PREFAB_MESSAGE_BOX_OK_CANCEL,
                                          [animated](Engine::Transform* p) { return BuildMessageBox(p, true, *animated); });
    }

    // The host, created once the templates are registered.
    Mivaro::RootCanvas* MakeHost(int sortingOrder = 0) {
        Engine::GameObject* g = Engine::GameObject::CreateUI("RootCanvas", nullptr, false);
        g->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
        Engine::GameObject* container = Engine::GameObject::CreateUI("Root", g->transform());
        container->rectTransform()->Stretch();
        Engine::GameObject* blocker = Engine::GameObject::CreateUI("Blocker", g->transform());
        blocker->rectTransform()->Stretch();
        auto* empty = blocker->AddComponent<Mivaro::EmptyUI>();
        auto* host = g->AddComponent<Mivaro::RootCanvas>();
        // The host gets its container and blocker while still inactive; activation waits until
        // both are set and the object is marked to survive scene loads.
        host->Setup(container->rectTransform(), empty);
        Engine::DontDestroyOnLoad(g);
        g->SetActive(true);
        return host;
    }

    // A plain animated (or not) dialog that records its callbacks into `calls`.
    Mivaro::RootCanvasDialog* MakeDialog(const std::string& name, bool animated = true) {
        auto* d = MakeDialogObject<Mivaro::RootCanvasDialog>(name, nullptr, animated);
        d->gameObject()->SetActive(true);
        Record(d, name);
        return d;
    }
    // Each event is stored as the name and a suffix, such as "A:opened", so one vector shows the
    // order across several dialogs. Assigning here replaces callbacks set earlier on the same
    // dialog, and the lambdas need the fixture to outlive it.
    void Record(Mivaro::RootCanvasDialog* d, const std::string& name) {
        d->OnCanvasRemoved = [this, name] { calls.push_back(name + ":removed"); };
        d->OnOpenAnimationFinished = [this, name] { calls.push_back(name + ":opened"); };
        d->OnCloseAnimationStarted = [this, name] { calls.push_back(name + ":closing"); };
        d->OnCloseAnimationFinished = [this, name] { calls.push_back(name + ":closed"); };
    }

    // ---- input -------------------------------------------------------------------------------

    void PressEscape() {
        // The key is only queued here; the step runs the frame that handles it. That frame counts
        // towards any animation timing in the test.
        PushKeyDown(Engine::Key::Escape);
        Step();
    }

    // State info can only be compared with a name, not asked for one, so the known names are tried
    // in turn. A state outside the list gives "?".
    static std::string StateName(Engine::Animator* a) {
        const Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        for (const char* n : {"Hidden", "Open", "Close"})
            if (info.IsName(n)) return n;
        return "?";
    }

    bool animatedTemplates = true;
    std::vector<std::string> calls;
};
