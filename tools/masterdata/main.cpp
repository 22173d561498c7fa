// masterdata: encrypts a JSON document into a master file, decrypts one back, or checks one.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/MasterDataLoader.h"
#include "core/ToolSupport.h"
#include "engine/Log.h"

namespace {

// Converts between plain JSON documents and encrypted master files, and checks that master files
// can be read. main validates the command and its argument count first, then finds the asset
// folder and applies its settings, and only then touches the files named. Every read of a master
// file goes through ReadMaster, which encrypt also uses to prove what it has just written. Results
// go to stdout and messages to stderr, so decrypted text can be piped.
constexpr int EXIT_MISUSE = 2;

const char* kUsage =
    "usage: masterdata [--assets DIR] COMMAND ARGS\n"
    "\n"
    "commands:\n"
    "  encrypt JSON_FILE MASTER_FILE   encrypt a JSON document into a master file\n"
    "  decrypt MASTER_FILE [OUT_FILE]  write the decrypted document to OUT_FILE or stdout\n"
    "  check MASTER_FILE...            check that each file decrypts to a JSON document\n"
    "\n"
    "options:\n"
    "  --assets DIR   asset directory holding settings.json (default: the assets beside the\n"
    "                 executable, or one level up, or ./assets)\n"
    "  -h, --help     show this help\n"
    "\n"
    "exit status: 0 success, 1 failure, 2 wrong usage\n";

int Misuse(const std::string& message) {
    std::cerr << "masterdata: " << message << "\n" << "try 'masterdata --help'\n";
    return EXIT_MISUSE;
}

int Fail(const std::string& message) {
    std::cerr << "masterdata: " << message << "\n";
    return 1;
}

// Turns the exception from Decode into a false result with a message, so that check can go on to
// its next file. On failure text keeps its former content, because it is assigned only after
// Decode has returned.
bool ReadMaster(const std::string& path, std::string& text, std::string& error) {
    std::string bytes;
    if (!Mivaro::ToolSupport::ReadTextFile(path, bytes, error)) return false;
    try {
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        text = Mivaro::MasterDataLoader::Decode(data);
        return true;
    } catch (const std::exception& e) {
        error = path + " cannot be decrypted: " + e.what();
        return false;
    }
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
    // The number of arguments after the command; args is known not to be empty here, so the
    // subtraction cannot wrap. "decrypt a b" has three entries and gives 2.
    const size_t n = args.size() - 1;
    if (command == "encrypt") {
        // Counts are checked before the asset folder is sought, so wrong usage gives status 2 even
        // where no settings can be found.
        if (n != 2) return Misuse("encrypt takes JSON_FILE MASTER_FILE");
    } else if (command == "decrypt") {
        if (n != 1 && n != 2) return Misuse("decrypt takes MASTER_FILE [OUT_FILE]");
    } else if (command == "check") {
        if (n < 1) return Misuse("check takes one or more MASTER_FILEs");
    } else {
        return Misuse("unknown command '" + command + "'");
    }

    auto root = Mivaro::ToolSupport::FindAssetRoot(argv[0], assets);
    if (!root) return Fail("cannot find the asset directory with settings.json; give it with --assets DIR");
    std::string error;
    // Comes before any encoding or decoding, so a settings failure ends the run with no master
    // file read or written.
    if (!Mivaro::ToolSupport::UseAssets(*root, error)) return Fail("settings: " + error);

    if (command == "encrypt") {
        std::string text;
        if (!Mivaro::ToolSupport::ReadTextFile(args[1], text, error)) return Fail(error);
        // The false argument turns off exceptions: bad JSON gives a discarded value instead. The
        // parsed document serves only as a test and is not what gets saved.
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) return Fail(args[1] + " is not a valid JSON document");
        // Saves the text as read, so spacing and member order survive a round trip.
        if (!Mivaro::MasterDataLoader::Save(text, args[2])) return Fail("cannot write " + args[2]);
        std::string back;
        // Reads the new file back and compares it byte for byte with the input, so success is
        // reported only for a file that decrypts to the same text.
        if (!ReadMaster(args[2], back, error) || back != text) return Fail("the written file does not read back: " + error);
        std::cout << "wrote " << args[2] << " (" << text.size() << " bytes of text)\n";
        return 0;
    }
    if (command == "decrypt") {
        std::string text;
        if (!ReadMaster(args[1], text, error)) return Fail(error);
        if (n == 2) {
            // Opening truncates the file, so it happens after decryption has succeeded; a failed
            // decrypt leaves an existing OUT_FILE as it was. Binary mode keeps line ends
            // unchanged.
            std::FILE* f = std::fopen(args[2].c_str(), "wb");
            if (!f) return Fail("cannot create " + args[2] + ": " + std::strerror(errno));
            bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
            // fclose stands first so that it runs even after a short write. Its result matters
            // because buffered data may reach the disk only then, and a full disk can show up
            // here.
            ok = std::fclose(f) == 0 && ok;
            if (!ok) return Fail("cannot write " + args[2]);
        } else {
            // No newline is added, so redirected output equals the document exactly.
            std::cout << text;
        }
        return 0;
    }
    // check
    int status = 0;
    // Goes through all the files even after a failure; one bad file is enough to make the final
    // status 1.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string text;
        if (!ReadMaster(args[i], text, error)) {
            std::cerr << "masterdata: " << error << "\n";
            status = 1;
            continue;
        }
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            std::cerr << "masterdata: " << args[i] << " decrypts, but not to a JSON document\n";
            status = 1;
            continue;
        }
        // Any JSON value passes, not just an object: an array is reported as "JSON of type array".
        // The member count covers the top level alone.
        std::cout << args[i] << ": ok, " << (doc.is_object() ? "an object of " + std::to_string(doc.size()) + " members"
                                                              : std::string("JSON of type ") + doc.type_name())
                  << "\n";
    }
    return status;
}
