// savetool: shows a save file as JSON, or writes one from JSON the way the game does.
#include <iostream>
#include <string>
#include <vector>

#include "core/ToolSupport.h"
#include "core/UserData.h"
#include "engine/Log.h"

namespace {

// Prints a save file as JSON, or builds a save file from JSON through the same UserData code that
// reads and writes saves. main checks the command and its argument count, applies the settings of
// the asset folder, and then either reads one file or converts and writes one. Documents go to
// stdout and messages to stderr, with status 1 for a failed operation and 2 for wrong usage.
constexpr int EXIT_MISUSE = 2;

const char* kUsage =
    "usage: savetool [--assets DIR] COMMAND ARGS\n"
    "\n"
    "commands:\n"
    "  show SAVE_FILE              print the save file's document as JSON\n"
    "  write JSON_FILE SAVE_FILE   write a save file from a JSON document, as the game saves\n"
    "                              (members it does not know are dropped; the previous file\n"
    "                              becomes SAVE_FILE.bac)\n"
    "\n"
    "options:\n"
    "  --assets DIR   asset directory holding settings.json (default: the assets beside the\n"
    "                 executable, or one level up, or ./assets)\n"
    "  -h, --help     show this help\n"
    "\n"
    "exit status: 0 success, 1 failure, 2 wrong usage\n";

int Misuse(const std::string& message) {
    std::cerr << "savetool: " << message << "\n" << "try 'savetool --help'\n";
    return EXIT_MISUSE;
}

int Fail(const std::string& message) {
    std::cerr << "savetool: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetFilter(Engine::LogLevel::Error);
    const auto parsed = Mivaro::ToolSupport::ParseArguments(argc, argv);
    if (!parsed.error.empty()) return Misuse(parsed.error);
    if (parsed.help) {
        std::cout << kUsage;
        return 0;
    }
    const std::string& assets = parsed.assets;
    const std::vector<std::string>& args = parsed.args;
    if (args.empty()) return Misuse("no command given");
    const std::string command = args[0];
    if (command == "show") {
        // The count includes the command itself, so 2 means one file name. Testing it here reports
        // wrong usage before the asset folder is sought.
        if (args.size() != 2) return Misuse("show takes SAVE_FILE");
    } else if (command == "write") {
        if (args.size() != 3) return Misuse("write takes JSON_FILE SAVE_FILE");
    } else {
        return Misuse("unknown command '" + command + "'");
    }

    auto root = Mivaro::ToolSupport::FindAssetRoot(argv[0], assets);
    if (!root) return Fail("cannot find the asset directory with settings.json; give it with --assets DIR");
    std::string error;
    // Has to succeed before either command opens a save file; a failure ends the run with nothing
    // read or written.
    if (!Mivaro::ToolSupport::UseAssets(*root, error)) return Fail("settings: " + error);

    using Status = Mivaro::UserData::ReadResult::Status;
    if (command == "show") {
        auto r = Mivaro::UserData::ReadSaveFile(args[1]);
        // A missing file is told apart from one that exists but cannot be read, since the second
        // may still have text to show.
        if (r.status == Status::Missing) return Fail(args[1] + ": no such file");
        if (r.status == Status::Unreadable) {
            // Whatever text was recovered is still printed, to help find the damage. The status is
            // 1 all the same, so a script must test it before using the output.
            if (!r.text.empty()) std::cout << r.text << "\n";
            return Fail(args[1] + " cannot be read: " + r.error);
        }
        std::cout << r.text << "\n";
        return 0;
    }
    std::string text;
    if (!Mivaro::ToolSupport::ReadTextFile(args[1], text, error)) return Fail(error);
    // The text becomes a record before anything is written, so members the record does not hold
    // are lost here. Input that is not a JSON object gives no record, and the run stops with
    // SAVE_FILE untouched.
    auto record = Mivaro::UserData::FromJson(text);
    if (!record) return Fail(args[1] + " is not a save document (a JSON object is needed)");
    if (!Mivaro::UserData::WriteSaveFile(*record, args[2], &error)) return Fail("cannot write " + args[2] + ": " + error);
    std::cout << "wrote " << args[2] << "\n";
    return 0;
}
