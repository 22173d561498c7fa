#include "puzzle/DefinitionLibrary.h"

#include <stdexcept>

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Pelloran {

void LoadDefinitionsWorker::DoWork() {
    // Mapped, not read: the check below reads it all once, handing the pages back as it goes, then
    // only the pages of the cards opened are in memory (5 MB less while playing).
    auto mapped = Engine::Resources::MapBytes(resourcePath);
    if (!mapped) throw std::runtime_error("\"" + resourcePath + "\" could not be read");
    std::string error;
    book = DefinitionBook::Parse(mapped, mapped->bytes(), &error, [&] { mapped->DropResident(); });
    if (!book) throw std::runtime_error("\"" + resourcePath + "\" is damaged: " + error);
    mapped->DropResident();
    Stop();
}

void DefinitionLibrary::Load(const std::string& resourcePath) {
    // The flag is not reset after a failure, so a damaged asset is not read again.
    if (_started) return;
    _started = true;
    _resourcePath = resourcePath;
    _worker = std::make_shared<LoadDefinitionsWorker>();
    _worker->resourcePath = resourcePath;
    Worker::StartThread(_worker);
}

bool DefinitionLibrary::HandOff() {
    // Waiting for Stopped is what lets this thread read the worker's result.
    if (!_worker || !_worker->Stopped()) return false;
    // From here on the worker thread no longer touches the book.
    auto worker = std::move(_worker);
    if (auto error = worker->Error(); !error.empty())
        Engine::Log::Error("Definitions could not be loaded: " + error + "; every word's card will say it is unknown");
    else if (worker->book)
        _book = std::move(worker->book);
    return true;
}

std::vector<WordSense> DefinitionLibrary::Lookup(std::string_view word, std::chrono::milliseconds wait) { return Card(word, wait).senses; }

WordCard DefinitionLibrary::Card(std::string_view word, std::chrono::milliseconds wait) {
    if (!_started) Load(_resourcePath);
    if (_worker && _worker->WaitUntilStopped(wait)) HandOff();
    if (!_book) return {};
    return _book->Card(word);
}

DefinitionLibrary::State DefinitionLibrary::state() const {
    if (_book) return State::Ready;
    if (_worker) return State::Loading;
    // Started, with neither worker nor book left, means the load ended without a result.
    return _started ? State::Unavailable : State::NotLoaded;
}

void DefinitionLibrary::Cancel() {
    if (_worker) _worker->Stop();
}

}  // namespace Pelloran
