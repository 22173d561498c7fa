/*
 * Keeps open dialogs in `_dialogs`, newest last, and the ones playing their close in `_closing`.
 * AddDialog parents, sorts and opens a dialog. RemoveDialog takes it off the stack at once, then
 * holds touches and keys back with the blocker until a close finishes. Key handling reads the same
 * state, the blocker first and then the top dialog. Message boxes are built from templates loaded
 * in Awake, filled, and only then added. The review flow runs as a routine that waits for the
 * service's callbacks.
 */
#include "dialogs/RootCanvas.h"

#include <algorithm>
#include <memory>

#include "core/Constants.h"
#include "core/ResourcePath.h"
#include "core/StringManager.h"
#include "dialogs/MessageBox.h"
#include "dialogs/SceneTransition.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "platform/ReviewManager.h"
#include "services/AnalyticsManager.h"

namespace Mivaro {

// ---- creation --------------------------------------------------------------------------------

void RootCanvas::Setup(Engine::RectTransform* root, EmptyUI* blocker) {
    // Either may be none: without a container, dialogs go under the host's own transform; without
    // a blocker, BlockerActive stays false and a playing close holds no keys back.
    _root = root;
    _blocker = blocker;
}

// Cached on the first successful lookup and tried again while nothing is found, so callers must
// cope with none.
Engine::Canvas* RootCanvas::Canvas() {
    if (!_canvas) _canvas = GetComponent<Engine::Canvas>();
    return _canvas.Get();
}

void RootCanvas::Awake() {
    // The last created instance wins.
    Engine::SceneSingleton<RootCanvas>::Replace(this);
    if (Engine::Canvas* c = Canvas()) {
        c->overrideSorting = true;
        c->sortingLayerName = "UI";
    }
    // Loaded once and kept for the host's life. A template that fails to load is reported only
    // when a box is asked for, in ShowMessageBox.
    _messageBoxOkPrefab = Engine::Resources::LoadPrefab(ResourcePath::PREFAB_MESSAGE_BOX_OK);
    _messageBoxOkCancelPrefab = Engine::Resources::LoadPrefab(ResourcePath::PREFAB_MESSAGE_BOX_OK_CANCEL);
    SetBlocker(false);
}

void RootCanvas::OnDestroy() {
    Engine::SceneSingleton<RootCanvas>::Unregister(this);
}

// Both flags change together because BlockerActive needs both to be on.
void RootCanvas::SetBlocker(bool on) {
    if (EmptyUI* b = _blocker.Get()) {
        b->raycastTarget = on;
        b->SetEnabled(on);
    }
}

bool RootCanvas::BlockerActive() const {
    const EmptyUI* b = _blocker.Get();
    return b && b->enabled() && b->raycastTarget;
}

// ---- the stack -------------------------------------------------------------------------------

bool RootCanvas::HasDialog() const { return !_dialogs.empty(); }

// None for an empty stack, but also when the last entry's dialog was destroyed by other means, so
// check the result even after HasDialog says true.
RootCanvasDialog* RootCanvas::TopCanvas() const { return _dialogs.empty() ? nullptr : _dialogs.back().Get(); }

// Takes a dialog that already exists, puts it on top of the stack and starts its open animation.
// Returns the same dialog, or none when given none.
RootCanvasDialog* RootCanvas::AddDialog(RootCanvasDialog* c) {
    if (!c) return nullptr;
    Engine::RectTransform* container = _root.Get();
    Engine::Transform* parent = container ? static_cast<Engine::Transform*>(container) : transform();
    // The parent comes first: being the last sibling and stretching both relate to the container
    // the dialog ends up in.
    c->transform()->SetParent(parent, false);
    c->transform()->SetAsLastSibling();
    if (Engine::RectTransform* rt = c->gameObject()->rectTransform()) rt->Stretch();
    c->SetRoot(this);

    // The first dialog counts from the host's own order, later ones from the current top: with the
    // host at 0, the first gets 100 and the second 200.
    int base = 0;
    if (_dialogs.empty()) {
        Engine::Canvas* own = Canvas();
        base = own ? own->sortingOrder : 0;
    } else if (RootCanvasDialog* top = _dialogs.back().Get()) {
        base = top->SortingOrder();
    }
    c->SetSortingOrder(base + 100);
    // The dialog joins the host's sorting layer, so their order numbers are compared within one
    // layer.
    if (Engine::Canvas* dialogCanvas = c->Canvas(); dialogCanvas && Canvas())
        dialogCanvas->sortingLayerName = Canvas()->sortingLayerName;

    _dialogs.emplace_back(c);
    Engine::FocusGroup* focus = c->Focus();
    // Set before the group opens, since this is the button Enter is to press from the moment the
    // dialog opens.
    focus->defaultButton = c->DefaultButton();
    focus->Open();
    // Held by reference, not by raw pointer: Clear may destroy the dialog while it is still
    // opening, and the callback then does nothing.
    Engine::Ref<RootCanvasDialog> dialog(c);
    c->PlayOpenAnimation([dialog] {
        if (RootCanvasDialog* d = dialog.Get()) Engine::Invoke(d->OnOpenAnimationFinished);
    });
    return c;
}

// The callbacks run in a fixed order: OnCanvasRemoved, OnCloseAnimationStarted, then
// OnCloseAnimationFinished just before the object is destroyed. The dialog below becomes the top
// right away, but gets no keys while the blocker is on.
void RootCanvas::RemoveDialog(RootCanvasDialog* c) {
    if (_dialogs.empty() || !c) return;
    const Engine::ObjectId id = c->gameObject()->Id();
    // Matched by object id; entries whose dialog is already gone do not match and stay in the
    // list.
    std::erase_if(_dialogs, [&](const Engine::Ref<RootCanvasDialog>& r) {
        RootCanvasDialog* d = r.Get();
        return d && d->gameObject()->Id() == id;
    });
    // From here on the dialog has no host, so a further RemoveFromCanvas on it does nothing.
    c->SetRoot(nullptr);
    Engine::Invoke(c->OnCanvasRemoved);
    SetBlocker(true);
    // A closing dialog takes no more taps (a button pressed again while it fades would run its
    // action twice): they fall through to the blocker.
    Engine::CanvasGroup* group = c->GetComponent<Engine::CanvasGroup>();
    if (!group) group = c->gameObject()->AddComponent<Engine::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    // Listed for as long as the close plays: Update switches the blocker off as soon as this list
    // is empty.
    _closing.emplace_back(c);
    Engine::Invoke(c->OnCloseAnimationStarted);

    // Dialog and host may each be destroyed before the close ends, so both are looked up again in
    // the callback. If only the host is gone, the dialog still reports its end and is destroyed.
    Engine::Ref<RootCanvasDialog> dialog(c);
    Engine::Ref<RootCanvas> self(this);
    c->PlayCloseAnimation([dialog, self] {
        RootCanvasDialog* d = dialog.Get();
        if (d) {
            Engine::Invoke(d->OnCloseAnimationFinished);
            Engine::Destroy(d->gameObject());
        }
        // One blocker for every close: the first to finish lets it go.
        if (RootCanvas* host = self.Get()) {
            // The dialog is matched explicitly, not just as an empty reference, and entries
            // already gone are swept out on the way.
            std::erase_if(host->_closing, [&](const Engine::Ref<RootCanvasDialog>& r) { return !r || r == dialog; });
            host->SetBlocker(false);
        }
    });
}

void RootCanvas::Clear() {
    while (!_dialogs.empty()) {
        // Popped before it is destroyed, so the stack never ends in the dialog being torn down.
        // Dialogs in `_closing` are not touched and finish by themselves.
        Engine::Ref<RootCanvasDialog> top = _dialogs.back();
        _dialogs.pop_back();
        if (RootCanvasDialog* d = top.Get()) Engine::Destroy(d->gameObject());
    }
}

void RootCanvas::Update() {
    // A closing dialog destroyed by other means never finishes its close.
    if (!BlockerActive()) return;
    // An entry counts as gone either when its reference is empty or when its object is already
    // marked destroyed.
    std::erase_if(_closing, [](const Engine::Ref<RootCanvasDialog>& r) {
        RootCanvasDialog* d = r.Get();
        return !d || d->gameObject()->IsDestroyed();
    });
    if (_closing.empty()) SetBlocker(false);
}

// ---- back key --------------------------------------------------------------------------------

void RootCanvas::OnEnable() {
    // Keys are handled with the frame's input, before any Update, so the back key is taken before
    // the screens look at it.
    if (Engine::Application* app = Engine::Application::Current()) {
        _inputApp = app;
        _inputListener = app->onInput.AddListener(this, [this] { HandleKeys(); });
    }
}

void RootCanvas::OnDisable() {
    // The remembered application is used only if it is still the current one; otherwise it may no
    // longer exist, and the listener is simply forgotten.
    if (_inputApp && Engine::Application::Current() == _inputApp) _inputApp->onInput.RemoveListener(_inputListener);
    _inputApp = nullptr;
    _inputListener = 0;
}

void RootCanvas::HandleKeys() {
    // While a dialog is up every key is its own: Enter presses its focused button, Tab and the
    // arrows move the focus, the rest does nothing; Escape is its back key (below).
    for (const Engine::InputEvent& e : Engine::Input::Events()) {
        if (e.type != Engine::InputEvent::Type::KeyDown || e.key == Engine::Key::Escape) continue;
        // Another listener may have taken the key already, as GlobalUI does while one of its
        // blockers shows.
        if (Engine::Input::KeyUsed(e.key)) continue;
        // Asked anew for each event: if Enter closes the top dialog, the next key of the same
        // frame meets the blocker and not the dialog below.
        if (BlockerActive()) {
            Engine::Input::UseKey(e.key);
        } else if (RootCanvasDialog* top = TopCanvas()) {
            top->Focus()->HandleKey(e);
            Engine::Input::UseKey(e.key);
        }
    }
    // Comes after the other keys, so an Escape in the same frame as an Enter that closed the
    // dialog is swallowed by the blocker.
    HandleBackKey();
}

void RootCanvas::HandleBackKey() {
    // With no dialog and no close playing, Escape is left unused for the popups and screens.
    if (!Engine::Input::BackKeyDown() || Engine::Input::KeyUsed(Engine::Key::Escape)) return;
    if (BlockerActive()) {
        // A close is playing: like a tap, the key reaches nothing until it has ended.
        Engine::Input::UseKey(Engine::Key::Escape);
    } else if (RootCanvasDialog* top = TopCanvas()) {
        // Marked used before the dialog reacts, so the key is taken even if OnBackKey does nothing
        // or closes the dialog.
        Engine::Input::UseKey(Engine::Key::Escape);
        top->OnBackKey();
    }
}

// ---- message boxes ---------------------------------------------------------------------------

Engine::GameObject* RootCanvas::InstantiateTemplate(const Engine::Prefab* prefab, const std::string& what) {
    Engine::RectTransform* container = _root.Get();
    Engine::GameObject* copy =
        Engine::Instantiate(prefab, container ? static_cast<Engine::Transform*>(container) : transform());
    if (!copy) Engine::Log::Error("RootCanvas: the template " + what + " built nothing");
    return copy;
}

// Builds and fills a box but does not add it: the caller sets the callbacks first and then calls
// AddDialog. Returns none when there is no template, nothing was built, or the copy holds no
// MessageBox; such a copy is destroyed again.
MessageBox* RootCanvas::ShowMessageBox(const Engine::Prefab* prefab, const std::string& title, const std::string& body) {
    if (!prefab) {
        Engine::Log::Error("RootCanvas: no message box template");
        return nullptr;
    }
    Engine::GameObject* copy = InstantiateTemplate(prefab, prefab->path);
    if (!copy) return nullptr;
    auto* box = copy->GetComponent<MessageBox>();
    if (!box) {
        Engine::Log::Error("RootCanvas: the template " + prefab->path + " holds no message box");
        Engine::Destroy(copy);
        return nullptr;
    }
    box->UpdateText(title, body);
    return box;
}

MessageBox* RootCanvas::ShowDialogOk(const std::string& body, Engine::Action<> onOk) {
    return ShowDialogOk("", body, std::move(onOk));
}

// The other ShowDialogOk forms end up here. When no box could be built the result is none and onOk
// never runs.
MessageBox* RootCanvas::ShowDialogOk(const std::string& title, const std::string& body, Engine::Action<> onOk) {
    MessageBox* box = ShowMessageBox(_messageBoxOkPrefab, title, body);
    if (!box) return nullptr;
    box->UpdateOkCallback(std::move(onOk));
    AddDialog(box);
    return box;
}

MessageBox* RootCanvas::ShowDialogOkWithKey(const std::string& bodyKey, Engine::Action<> onOk) {
    return ShowDialogOk("", StringManager::Find(bodyKey), std::move(onOk));
}

MessageBox* RootCanvas::ShowDialogOkWithKey(const std::string& titleKey, const std::string& bodyKey,
                                            Engine::Action<> onOk) {
    return ShowDialogOk(StringManager::Find(titleKey), StringManager::Find(bodyKey), std::move(onOk));
}

MessageBox* RootCanvas::ShowDialogOkCancel(const std::string& body, Engine::Action<> onOk, Engine::Action<> onCancel) {
    return ShowDialogOkCancel("", body, std::move(onOk), std::move(onCancel));
}

MessageBox* RootCanvas::ShowDialogOkCancel(const std::string& title, const std::string& body, Engine::Action<> onOk,
                                           Engine::Action<> onCancel) {
    MessageBox* box = ShowMessageBox(_messageBoxOkCancelPrefab, title, body);
    if (!box) return nullptr;
    // Set before AddDialog, so the buttons already have their actions when the dialog opens and
    // takes the focus.
    box->UpdateOkCancelCallback(std::move(onOk), std::move(onCancel));
    AddDialog(box);
    return box;
}

MessageBox* RootCanvas::ShowDialogOkCancelWithKey(const std::string& bodyKey, Engine::Action<> onOk,
                                                  Engine::Action<> onCancel) {
    return ShowDialogOkCancelWithKey("", bodyKey, std::move(onOk), std::move(onCancel));
}

MessageBox* RootCanvas::ShowDialogOkCancelWithKey(const std::string& titleKey, const std::string& bodyKey,
                                                  Engine::Action<> onOk, Engine::Action<> onCancel) {
    return ShowDialogOkCancel(StringManager::Find(titleKey), StringManager::Find(bodyKey), std::move(onOk),
                              std::move(onCancel));
}

// ---- scene transition ------------------------------------------------------------------------

void RootCanvas::TransitionScene(const std::string& sceneName) {
    // The transition dialog is on the stack with its open animation requested before TransitionTo
    // is called. If the template cannot be used, the error is logged and the current scene stays.
    if (SceneTransition* t = AddDialogPrefab<SceneTransition>(ResourcePath::PREFAB_SCENE_TRANSITION))
        t->TransitionTo(sceneName);
}

// ---- review ----------------------------------------------------------------------------------

MessageBox* RootCanvas::ShowReviewConfirm() {
    // The host may be gone by the time OK is pressed; the review is then skipped, while the event
    // is still sent.
    Engine::Ref<RootCanvas> self(this);
    MessageBox* box = ShowDialogOkCancelWithKey(
        "ui_review_confirm_title", "ui_review_confirm_body",
        [self] {
            if (RootCanvas* host = self.Get()) host->RequestReview();
            AnalyticsManager::SendReviewConfirmToOkEvent();
        },
        nullptr);
    // The box is already open here; only its button labels are replaced.
    if (box) {
        box->UpdateOkButtonText(StringManager::Find("ui_review_confirm_ok"));
        box->UpdateCancelButtonText(StringManager::Find("ui_review_confirm_cancel"));
    }
    AnalyticsManager::SendOpenReviewConfirmEvent();
    return box;
}

void RootCanvas::RequestReview() { StartRoutine(InAppReviewRoutine()); }

// Requests a review flow, waits for the answer, launches it and waits for the launch to finish.
Engine::Routine RootCanvas::InAppReviewRoutine() {
    // The service answers on later frames; what it said is kept for the routine to read.
    struct Progress {
        bool requested = false, launched = false;
        Platform::ReviewRequestResult request;
    };
    // Shared with the callbacks, so a late answer still has somewhere to write if the routine has
    // been stopped.
    auto progress = std::make_shared<Progress>();
    Platform::ReviewManager::RequestReviewFlow([progress](const Platform::ReviewRequestResult& result) {
        progress->request = result;
        // Set after the result is stored, so the waiting routine never reads an unfilled answer.
        progress->requested = true;
    });
    // The waits are named: a temporary awaited object holding captures is destroyed twice by the
    // compiler's coroutine lowering (GCC 12), which the sanitizer build caught.
    const Progress* state = progress.get();  // lives while the routine's frame holds `progress`
    Engine::WaitUntil requested([state] { return state->requested; });
    co_await requested;
    // The service's errors end the flow without a word to the player.
    if (!progress->request.ok) co_return;
    Platform::ReviewManager::LaunchReviewFlow(progress->request.info, [progress] { progress->launched = true; });
    Engine::WaitUntil launched([state] { return state->launched; });
    co_await launched;
}

}  // namespace Mivaro
