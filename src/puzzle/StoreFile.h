#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Pelloran {

// The way the game's small JSON files in the data directory are read back (the daily puzzle's
// progress, the ladder's, the player's record): a complete ".tmp" left by a replacement cut off
// before its rename comes back first; then the file is read under a size cap and handed to the
// store. A file the game may not read is left as it is (the store saves nothing over it); one that
// cannot be read as the store's record is set aside as ".corrupt" (then ".corrupt.1", ...; never
// overwritten, `maxKept` at most, then removed) with a log line.
struct StoreFile {
    // For the log lines: what the file holds ("the daily puzzle's progress") and what follows
    // when it is lost ("the daily streak starts again").
    std::string subject;
    std::string restart;
    size_t maxSize = 0;
    int maxKept = 3;

    enum class Outcome {
        Missing,       // no file: the store starts afresh
        Read,          // `take` accepted the text
        NotPermitted,  // the file may not be read: kept, and nothing is written over it
        SetAside,      // damaged: set aside (or removed), the store starts afresh
    };
    struct Result {
        Outcome outcome = Outcome::Missing;
        // When set aside: the name it is kept under, or the file's own name when it was removed
        // (enough copies kept) or could not be moved.
        std::string keptAs;
    };

    // Reads `path`: `whole` says whether a text is a record (for the temporary), `take` reads the
    // file's text into the store, false with `problem` set when it is not a record.
    Result Load(const std::filesystem::path& path, const std::function<bool(std::string_view)>& whole,
                const std::function<bool(std::string_view text, std::string* problem)>& take) const;

    // Replaces `path` by `text` durably; false, with a log line naming `subject`, when it fails.
    static bool Write(const std::filesystem::path& path, const std::string& text, std::string_view subject);

private:
    Result SetAside(const std::filesystem::path& path, const std::string& why) const;
};

}  // namespace Pelloran
