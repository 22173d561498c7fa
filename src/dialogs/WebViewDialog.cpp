/*
 * Shows text assets in a dialog. Open loads the documents before it asks the host for the prefab,
 * so a failed load adds no empty dialog; Show then fills the widgets handed over by Bind. Widgets
 * that are not bound are skipped, so Bind has to come before Show for the text to appear. The back
 * key and the close button share one way out, which ends in the host's RemoveDialog.
 */
#include "dialogs/WebViewDialog.h"

#include "core/ResourcePath.h"
#include "core/StringManager.h"
#include "dialogs/RootCanvas.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Mivaro {

void WebViewDialog::Bind(Engine::Text* title, Engine::Text* body, Engine::ScrollRect* scroll, SafeButton* closeButton) {
    _title = title;
    _body = body;
    _scroll = scroll;
    _closeButton = closeButton;
    if (closeButton) {
        // The handler holds a Ref and checks both it and Root(), so a click that finds either of
        // them null does nothing.
        Engine::Ref<WebViewDialog> self(this);
        closeButton->OnClicked = [self] {
            if (WebViewDialog* d = self.Get(); d && d->Root()) d->Root()->RemoveDialog(d);
        };
    }
}

std::optional<std::string> WebViewDialog::LoadDocuments(const std::vector<std::string>& documents) {
    std::string all;
    bool any = false;
    for (const std::string& path : documents) {
        auto text = Engine::Resources::LoadText(path);
        if (!text) {
            // A missing document is logged and skipped; the ones that load are still shown.
            Engine::Log::Error("the document " + path + " is missing from the assets");
            continue;
        }
        // The flag, not the length of the result, tells whether something was loaded: a readable
        // but empty document counts, and still gets a separator after it.
        if (any) all += "\n\n";
        all += *text;
        any = true;
    }
    if (!any) return std::nullopt;
    return all;
}

std::string WebViewDialog::Unwrap(const std::string& text) {
    std::string out, paragraph;
    auto flush = [&] {
        if (paragraph.empty()) return;
        if (!out.empty()) out += "\n\n";
        out += paragraph;
        paragraph.clear();
    };
    size_t start = 0;
    // The last line sets start to size() + 1, which ends the loop, so "a\n" is read as "a" and
    // then an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        line = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        // A line of dashes (a rule between sections) or a lone "." (an empty line of a notice)
        // ends the paragraph too.
        const bool rule = !line.empty() && line.find_first_not_of("-=.") == std::string::npos;
        // "one\n  two\n---\nthree" becomes "one two\n\nthree": the rule is dropped and only ends
        // the paragraph.
        if (line.empty() || rule) {
            flush();
        } else {
            if (!paragraph.empty()) paragraph += ' ';
            paragraph += line;
        }
        start = end + 1;
    }
    // The last paragraph may have no blank line after it.
    flush();
    return out;
}

WebViewDialog* WebViewDialog::Open(const std::string& titleKey, const std::vector<std::string>& documents) {
    RootCanvas* host = RootCanvas::Instance();
    if (!host) return nullptr;
    auto text = LoadDocuments(documents);
    if (!text) return nullptr;
    auto* dialog = host->AddDialogPrefab<WebViewDialog>(ResourcePath::PREFAB_WEBVIEW);
    if (dialog) dialog->Show(StringManager::Find(titleKey), Unwrap(*text));
    return dialog;
}

void WebViewDialog::Show(const std::string& title, const std::string& text) {
    if (Engine::Text* t = _title.Get()) t->text = title;
    if (Engine::Text* b = _body.Get()) b->text = text;
    if (Engine::ScrollRect* s = _scroll.Get()) s->SetVerticalNormalizedPosition(1);
}

void WebViewDialog::OnBackKey() {
    // Going through Click puts the back key under the shared throttle: within 0.2 seconds of an
    // accepted click it is dropped.
    if (SafeButton* close = _closeButton.Get()) close->Click();
}

Engine::Button* WebViewDialog::DefaultButton() const {
    SafeButton* close = _closeButton.Get();
    return close ? close->Button() : nullptr;
}

std::string WebViewDialog::TitleText() const {
    const Engine::Text* t = _title.Get();
    return t ? t->text : "";
}

std::string WebViewDialog::BodyText() const {
    const Engine::Text* b = _body.Get();
    return b ? b->text : "";
}

std::vector<std::string> WebViewDialog::ButtonNames() const {
    if (const SafeButton* b = _closeButton.Get()) return {b->gameObject()->name};
    return {};
}

}  // namespace Mivaro
