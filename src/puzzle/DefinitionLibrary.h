#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/DefinitionBook.h"
#include "puzzle/Worker.h"

namespace Pelloran {

// Reads and checks the definitions asset on its own thread.
class LoadDefinitionsWorker : public Worker {
public:
    // Set before the thread starts.
    std::string resourcePath;
    // Filled by DoWork; read by the owner only after Stopped.
    std::optional<DefinitionBook> book;

protected:
    void Begin() override {}
    void DoWork() override;
};

// The game's side of the definitions asset: loaded off the main thread when first asked for,
// handed over once the loader is done. A missing or damaged asset is logged once and every word
// is then unknown. Only the main thread uses this object.
class DefinitionLibrary {
public:
    static constexpr const char* DEFAULT_ASSET = "Words/definitions";
    // How long a lookup waits for a load still under way before it calls the word unknown.
    static constexpr std::chrono::milliseconds LOOKUP_WAIT{500};

    enum class State { NotLoaded, Loading, Ready, Unavailable };

    // Starts the loader thread on a resource path; nothing when a load has already started.
    void Load(const std::string& resourcePath = DEFAULT_ASSET);
    // The hand-off, once per frame: true on the frame the loader's result is taken.
    bool HandOff();
    // The senses of a word, most common first: empty for a word the asset does not hold, and
    // while the asset is unavailable. Starts the load when none has started and waits for it
    // up to `wait`.
    std::vector<WordSense> Lookup(std::string_view word, std::chrono::milliseconds wait = LOOKUP_WAIT);
    // The whole card (the Japanese meaning too), on the same terms.
    WordCard Card(std::string_view word, std::chrono::milliseconds wait = LOOKUP_WAIT);

    State state() const;
    const std::optional<DefinitionBook>& book() const { return _book; }
    // Stops the loader (the thread holds its own reference, so this is safe mid-load).
    void Cancel();

private:
    std::string _resourcePath = DEFAULT_ASSET;
    std::shared_ptr<LoadDefinitionsWorker> _worker;
    std::optional<DefinitionBook> _book;
    bool _started = false;
};

}  // namespace Pelloran
