#include "puzzle/LoadExtraWordsWorker.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Pelloran {

void LoadExtraWordsWorker::Begin() { allWords.emplace(); }

namespace {
// A whole file in one read; nullopt when it cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}
}  // namespace

void LoadExtraWordsWorker::DoWork() {
    if (!wordFilePath.empty()) {
        auto text = Engine::Resources::LoadText(wordFilePath);
        if (!text) throw std::runtime_error("\"" + wordFilePath + "\" could not be read");
        wordFileContents = std::move(*text);
    }
    if (!tableFilePath.empty()) {
        const auto path = Engine::Resources::Resolve(tableFilePath);
        const auto bytes = path ? ReadWhole(*path) : std::nullopt;
        if (!bytes) {
            tableProblem = "\"" + tableFilePath + "\" is missing";
        } else if (auto table = WordSet::FromTable(*bytes, WordSet::Checksum(wordFileContents))) {
            allWords = std::move(*table);
            wordFileContents.clear();
            Stop();
            return;
        } else {
            tableProblem = "\"" + tableFilePath + "\" is damaged or was made from another word list";
        }
    }
    allWords.emplace(std::move(wordFileContents));
    wordFileContents.clear();
    Stop();
}

void ExtraWordList::LoadWordFile(const std::string& resourcePath) {
    // Only whether it is there is asked here; the reading is the worker's, off the main thread.
    if (!Engine::Resources::Resolve(resourcePath)) {
        Engine::Log::Error("Word list \"" + resourcePath + "\" not found: no extra words will be recognised");
        _loadExtraWordsWorker.reset();
        _allWords.emplace();
        return;
    }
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
