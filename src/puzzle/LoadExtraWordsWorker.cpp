/*
 * Builds the word set on a worker thread and passes it to the main thread's list once the worker
 * has stopped. A ready-made table is preferred when it matches the text's checksum; otherwise the
 * set is built from the text itself. A load call starts the work, HandOff is then polled until it
 * returns true, and lookups answer false in the meantime.
 */
#include "puzzle/LoadExtraWordsWorker.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Pelloran {

void LoadExtraWordsWorker::Begin() { allWords.emplace(); }

void LoadExtraWordsWorker::DoWork() {
    // With a text given directly both paths are empty, so both blocks are skipped and the set is
    // built from that text.
    if (!wordFilePath.empty()) {
        auto text = Engine::Resources::LoadText(wordFilePath);
        if (!text) throw std::runtime_error("\"" + wordFilePath + "\" could not be read");
        wordFileContents = std::move(*text);
    }
    if (!tableFilePath.empty()) {
        // The text must already be in place here, because the table is accepted by the checksum of
        // that text. Editing the word list therefore puts its old table out of use until a new one
        // is made. A missing or refused table is no failure: the reason is noted and the work goes
        // on below.
        const auto bytes = Engine::Resources::LoadBytes(tableFilePath);
        if (!bytes) {
            tableProblem = "\"" + tableFilePath + "\" is missing";
        } else if (auto table = WordSet::FromTable(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                                   WordSet::Checksum(wordFileContents))) {
            allWords = std::move(*table);
            wordFileContents.clear();
            Stop();
            return;
        } else {
            tableProblem = "\"" + tableFilePath + "\" is damaged or was made from another word list";
        }
    }
    allWords.emplace(std::move(wordFileContents));
    // A moved-from string has no specified content, so clearing it is what makes it surely empty.
    wordFileContents.clear();
    Stop();
}

void ExtraWordList::LoadWordFile(const std::string& resourcePath) {
    // Only whether it is there is asked here; the reading is the worker's, off the main thread.
    if (!Engine::Resources::Resolve(resourcePath)) {
        Engine::Log::Error("Word list \"" + resourcePath + "\" not found: no extra words will be recognised");
        _loadExtraWordsWorker.reset();
        // An empty set rather than none: loading counts as finished, and with no loader HandOff
        // has nothing to report and returns false.
        _allWords.emplace();
        return;
    }
    // The previous set is dropped at once, so while the new list loads no word is recognised, not
    // even from the old one.
    _allWords.reset();
    _loadExtraWordsWorker = std::make_shared<LoadExtraWordsWorker>();
    _loadExtraWordsWorker->wordFilePath = resourcePath;
    _loadExtraWordsWorker->tableFilePath = resourcePath + TABLE_SUFFIX;
    Worker::StartThread(_loadExtraWordsWorker);
}

void ExtraWordList::LoadWordText(std::string text) {
    _allWords.reset();
    _loadExtraWordsWorker = std::make_shared<LoadExtraWordsWorker>();
    _loadExtraWordsWorker->wordFileContents = std::move(text);
    Worker::StartThread(_loadExtraWordsWorker);
}

// Moving the loader out leaves the member null, so the next call returns false and the result is
// taken once. Even after an error the list ends up with a set, empty if the worker has none.
bool ExtraWordList::HandOff() {
    if (!_loadExtraWordsWorker || !_loadExtraWordsWorker->Stopped()) return false;
    // From here on the worker thread no longer touches the set.
    auto worker = std::move(_loadExtraWordsWorker);
    if (auto error = worker->Error(); !error.empty())
        Engine::Log::Error("Word list could not be loaded: " + error);
    if (!worker->tableProblem.empty())
        Engine::Log::Warning("Word list table " + worker->tableProblem + ": the words were hashed again (run levelgen wordtable)");
    if (worker->allWords)
        _allWords = std::move(worker->allWords);
    else
        _allWords.emplace();
    return true;
}

bool ExtraWordList::IsExtraWord(std::string_view selection) const {
    return _allWords && _allWords->Contains(WordSet::ToLower(selection));
}

}  // namespace Pelloran
