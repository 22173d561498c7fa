#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/WordSet.h"
#include "puzzle/Worker.h"

namespace Pelloran {

// Builds the set of valid words from the word list's text, in one unit of work.
class LoadExtraWordsWorker : public Worker {
public:
    // The whole text of the word list; set before the thread starts. The set takes it over as
    // its buffer, so it is empty once the work is done.
    std::string wordFileContents;
    // Or the resource path of the word list, read on the worker thread (set before it starts).
    std::string wordFilePath;
    // The word list's table built offline (levelgen wordtable), taken instead of building the
    // set when it was made from this very text; else the set is built from the text. Set
    // before the thread starts; empty: none.
    std::string tableFilePath;
    // Why the table was not used ("" when it was, or there is none to use); read after Stopped.
    std::string tableProblem;
    // Created by Begin, filled by DoWork; read by the owner only after Stopped.
    std::optional<WordSet> allWords;

protected:
    void Begin() override;
    void DoWork() override;
};

// The game controller's side of the word list: the running loader (absent once handed off) and
// the finished set (absent until then). Only the main thread uses this object.
class ExtraWordList {
public:
    // The table's file beside the word list: "Words/words" → "Words/words.table".
    static constexpr const char* TABLE_SUFFIX = ".table";
    // Starts the loader thread on the word-list asset (a resource path such as "Words/words"),
    // which it reads there, with the table beside it ("Words/words.table") when it is current. A missing asset is logged as an error and leaves an empty set: no
    // extra words.
    void LoadWordFile(const std::string& resourcePath);
    // Starts the loader thread on a text.
    void LoadWordText(std::string text);

    // The hand-off, once per frame: when the loader reports itself stopped, take its set and
    // drop the loader. True on the frame it happens.
    bool HandOff();

    // The selection lowered is a word of the list; false until the hand-off.
    bool IsExtraWord(std::string_view selection) const;

    const std::shared_ptr<LoadExtraWordsWorker>& loadExtraWordsWorker() const { return _loadExtraWordsWorker; }
    const std::optional<WordSet>& allWords() const { return _allWords; }

private:
    std::shared_ptr<LoadExtraWordsWorker> _loadExtraWordsWorker;
    std::optional<WordSet> _allWords;
};

}  // namespace Pelloran
