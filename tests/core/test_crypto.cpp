/*
 * Exercises the encryption of saved text, the MD5 helper and the settings that supply the
 * password. Encrypt fills in a salt and an IV that Decrypt must be given back along with the
 * cipher text, and both take the password from the settings loaded at that moment. CoreTest loads
 * a fixed test password before each test, so a test that needs another one, or none, replaces the
 * settings itself. Rejected cipher input is expected to surface as CryptoError, while settings
 * problems show up as a false result and a message in LastError.
 */
#include <regex>

#include "CoreTestEnv.h"
#include "core/CryptoUtil.h"
#include "core/MasterDataLoader.h"

using Mivaro::CryptoError;
using Mivaro::CryptoUtil;
using Mivaro::HashUtil;

namespace {

// Takes two digits at a time, so "0f10" gives 15 and 16. An odd last digit is ignored, and a pair
// that does not start with a hex digit makes std::stoi throw.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The fixed seed gives the same 100000 letters on every run, so a failure with the long text can
// be repeated.
std::string LongText() {
    std::string s;
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) s.push_back(static_cast<char>('a' + rng() % 26));
    return s;
}

}  // namespace

using CryptoTest = CoreTest;

TEST_F(CryptoTest, RoundTripsTexts) {
    // The inputs cover the empty text, multi-byte UTF-8, escapes and a long text. The text with a
    // NUL is built with its length of 10, since without it the string would stop after "nul".
    const std::string texts[] = {
        "",
        "a",
        R"({"setting":{"enable_bgm":true},"units":[]})",
        "灯台のある港町\n\t\"引用\" \\ 終わり",
        std::string("nul\0inside", 10),
        LongText(),
    };
    for (const auto& text : texts) {
        std::vector<uint8_t> salt, iv;
        auto cipher = CryptoUtil::Encrypt(text, salt, iv);
        ASSERT_EQ(salt.size(), 16u);
        ASSERT_EQ(iv.size(), 16u);
        // Even the empty text must give at least one block, and the output is always whole 16-byte
        // blocks.
        ASSERT_FALSE(cipher.empty());
        EXPECT_EQ(cipher.size() % 16, 0u);
        EXPECT_EQ(CryptoUtil::Decrypt(cipher, salt, iv), text) << "text of length " << text.size();
    }
}

TEST_F(CryptoTest, EveryEncryptionDrawsNewSaltAndIv) {
    const std::string text = R"({"stage":{"current_area_id":1}})";
    std::vector<uint8_t> salt1, iv1, salt2, iv2;
    auto c1 = CryptoUtil::Encrypt(text, salt1, iv1);
    auto c2 = CryptoUtil::Encrypt(text, salt2, iv2);
    EXPECT_NE(salt1, salt2);
    EXPECT_NE(iv1, iv2);
    // The salt and the IV of one call must differ too, so one draw cannot serve as both. Two
    // random 16-byte values would match by chance only once in 2^128.
    EXPECT_NE(salt1, iv1);
    EXPECT_NE(c1, c2);
    EXPECT_EQ(CryptoUtil::Decrypt(c1, salt1, iv1), text);
    EXPECT_EQ(CryptoUtil::Decrypt(c2, salt2, iv2), text);
}

// Bytes made independently (Python's hashlib PBKDF2, gzip and the openssl command line) under the
// test password: the layout and the algorithms match the standard ones, not just each other.
TEST_F(CryptoTest, DecryptsIndependentlyMadeBytes) {
    // Salt and IV are fixed here because the cipher text was made with exactly these. A change to
    // the key derivation, the compression or the cipher settings breaks this test even when the
    // round trips still pass, and would leave existing saves unreadable.
    auto salt = FromHex("000102030405060708090a0b0c0d0e0f");
    auto iv = FromHex("101112131415161718191a1b1c1d1e1f");
    auto cipher = FromHex(
        "46c83bcd81b08f8a26236bb46623472bbaa7877892a748788b62e72238c8ac1d"
        "ad4de3c4aa1f59a90113b27438d16e21");
    EXPECT_EQ(CryptoUtil::Decrypt(cipher, salt, iv), "{\"k\":\"島の灯台\"}");
}

TEST_F(CryptoTest, OneChangedSaltByteFails) {
    const std::string text = "港のマーケットは朝から賑やか";
    std::vector<uint8_t> salt, iv;
    auto cipher = CryptoUtil::Encrypt(text, salt, iv);
    // The salt goes into the key derivation, so flipping one bit in any of its bytes gives another
    // key and the text must not come back.
    for (size_t i = 0; i < salt.size(); ++i) {
        auto bad = salt;
        bad[i] ^= 0x01;
        EXPECT_THROW(CryptoUtil::Decrypt(cipher, bad, iv), CryptoError) << "salt byte " << i;
    }
}

TEST_F(CryptoTest, DamagedCipherTextFailsAtEveryPosition) {
    std::vector<uint8_t> salt, iv;
    auto cipher = CryptoUtil::Encrypt("森の奥の温泉", salt, iv);
    // Damage is tried byte by byte so that no position, whether in the first block, the middle or
    // the padding at the end, can change without an error.
    for (size_t i = 0; i < cipher.size(); ++i) {
        auto bad = cipher;
        bad[i] ^= 0x80;
        EXPECT_THROW(CryptoUtil::Decrypt(bad, salt, iv), CryptoError) << "byte " << i;
    }
    // A changed first IV byte lands on the GZip magic.
    auto badIv = iv;
    // Flipping the lowest bit of the IV flips the same bit of the first decrypted byte, turning
    // GZip's 0x1f into 0x1e.
    badIv[0] ^= 0x01;
    EXPECT_THROW(CryptoUtil::Decrypt(cipher, salt, badIv), CryptoError);
}

TEST_F(CryptoTest, RejectsMalformedInput) {
    std::vector<uint8_t> salt, iv;
    auto cipher = CryptoUtil::Encrypt("神社", salt, iv);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes, salt, iv;
    };
    std::vector<uint8_t> truncated(cipher.begin(), cipher.end() - 1);
    // Still a multiple of 16, so the length check alone cannot reject it; the failure has to come
    // from the content.
    std::vector<uint8_t> lastBlockCut(cipher.begin(), cipher.end() - 16);
    std::vector<uint8_t> extended = cipher;
    // The block is copied from `cipher`, not from `extended` itself, because inserting may move
    // the storage that its own iterators point into.
    extended.insert(extended.end(), cipher.begin(), cipher.begin() + 16);
    const Case cases[] = {
        {"empty cipher text", {}, salt, iv},
        {"length not a multiple of 16", truncated, salt, iv},
        {"a block missing", lastBlockCut, salt, iv},
        {"a block too many", extended, salt, iv},
        {"short salt", cipher, std::vector<uint8_t>(salt.begin(), salt.end() - 1), iv},
        {"short IV", cipher, salt, std::vector<uint8_t>(iv.begin(), iv.end() - 1)},
    };
    for (const auto& c : cases) EXPECT_THROW(CryptoUtil::Decrypt(c.bytes, c.salt, c.iv), CryptoError) << c.name;
}

TEST_F(CryptoTest, AnotherPasswordCannotRead) {
    std::vector<uint8_t> salt, iv;
    auto cipher = CryptoUtil::Encrypt("灯台", salt, iv);
    // Both passwords have 16 characters and differ only in the last, so the settings load normally
    // and only the derived key is different.
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(R"({"save_password":"TestPassword0124"})"));
    EXPECT_THROW(CryptoUtil::Decrypt(cipher, salt, iv), CryptoError);
}

TEST_F(CryptoTest, NoPasswordSettingIsAnErrorNotAWeakKey) {
    // SetUp had already loaded a valid password. The failed load must not leave that one in use,
    // which the throwing Encrypt below proves.
    EXPECT_FALSE(Mivaro::Settings::LoadFromText(R"({"url_support":"https://x"})"));
    std::vector<uint8_t> salt, iv;
    EXPECT_THROW(CryptoUtil::Encrypt("x", salt, iv), CryptoError);
    // The error comes before the output arguments are touched, so a caller never holds a salt
    // without its cipher text.
    EXPECT_TRUE(salt.empty());
}

TEST_F(CryptoTest, PasswordNeverReachesTheLog) {
    std::string logged;
    // Logging is switched on with the filter at Info, so informational lines are searched as well
    // as errors.
    Engine::Log::SetEnabled(true);
    Engine::Log::SetFilter(Engine::LogLevel::Info);
    Engine::Log::SetSink([&](Engine::LogLevel, const std::string& m) { logged += m + "\n"; });
    std::vector<uint8_t> salt, iv;
    auto cipher = CryptoUtil::Encrypt("x", salt, iv);
    // Breaking the salt takes Decrypt down its failure path, where a message with too much detail
    // would be most likely.
    salt[0] ^= 1;
    EXPECT_THROW(CryptoUtil::Decrypt(cipher, salt, iv), CryptoError);
    // Broken settings whose password is the wrong length: the error names the key, not the value.
    EXPECT_FALSE(Mivaro::Settings::LoadFromText(R"({"save_password":"SecretValue1234"})"));
    EXPECT_EQ(Mivaro::Settings::LastError().find("SecretValue1234"), std::string::npos);
    EXPECT_EQ(logged.find("SecretValue1234"), std::string::npos);
    EXPECT_EQ(logged.find("TestPassword0123"), std::string::npos);
    // Shows that the sink did receive the settings error; without it the three searches above
    // would also pass on an empty log.
    EXPECT_NE(logged.find("save_password"), std::string::npos);
}

TEST_F(CryptoTest, Md5KnownDigests) {
    struct Case {
        std::string text, hex;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"島", "1B33D22A11DF24E51CC7B0C68BC917D4"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
    };
    // The text form is exactly 32 upper-case hex digits, so a switch to lower case would fail even
    // with the right digest.
    const std::regex form("^[0-9A-F]{32}$");
    for (const auto& c : cases) {
        std::string hex = HashUtil::CalcMd5(std::string_view(c.text));
        EXPECT_EQ(hex, c.hex) << c.text;
        EXPECT_TRUE(std::regex_match(hex, form)) << hex;
    }
    std::vector<uint8_t> abc = {'a', 'b', 'c'};
    // The span overload returns the raw bytes instead of text. For "abc" the first and last are
    // 0x90 and 0x72, the two ends of the hex string in the table.
    auto digest = HashUtil::CalcMd5(std::span<const uint8_t>(abc));
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
}

TEST_F(CryptoTest, SettingsFileProblemsAreClearErrors) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no settings file at all
        const char* mentions;
    };
    // Each case has one fault. The number used as a password has 16 digits, so its type and not
    // its length is wrong, and the link cases carry a valid password, so the link alone must make
    // the load fail.
    const Case cases[] = {
        {"missing file", nullptr, "settings.json"},
        {"not JSON", "{\"save_password\": ", "not valid JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"password missing", "{}", "save_password"},
        {"password not text", "{\"save_password\": 1234567890123456}", "save_password"},
        {"password too short", "{\"save_password\": \"short\"}", "16 characters"},
        {"link not text", "{\"save_password\":\"TestPassword0123\",\"url_support\":3}", "url_support"},
        {"store link not text", "{\"save_password\":\"TestPassword0123\",\"url_store\":[]}", "url_store"},
        {"privacy link not text", "{\"save_password\":\"TestPassword0123\",\"url_privacy\":false}", "url_privacy"},
        {"services switch not a boolean", "{\"save_password\":\"TestPassword0123\",\"services_enabled\":\"no\"}",
         "services_enabled"},
    };
    fs::path root = dir / "assets";
    fs::create_directories(root);
    Engine::Resources::SetRoot(root);
    for (const auto& c : cases) {
        // Removing a file that does not exist is not an error, so the first pass needs no special
        // case. The missing-file case then really runs without a file.
        fs::remove(root / "settings.json");
        if (c.text) WriteText(root / "settings.json", c.text);
        Mivaro::Settings::Reset();
        // Nothing loads the settings explicitly after Reset, so this query is what reads the file
        // from the new root.
        EXPECT_FALSE(Mivaro::Settings::IsLoaded()) << c.name;
        EXPECT_NE(Mivaro::Settings::LastError().find(c.mentions), std::string::npos)
            << c.name << ": " << Mivaro::Settings::LastError();
        // One bad entry discards the whole file: no password is kept even where the password
        // itself was valid.
        EXPECT_EQ(Mivaro::Settings::SavePassword(), "") << c.name;
    }
}

TEST_F(CryptoTest, ShippedSettingsHaveAllValues) {
    Mivaro::Settings::Reset();
    ASSERT_TRUE(Mivaro::Settings::IsLoaded()) << Mivaro::Settings::LastError();
    EXPECT_FALSE(Mivaro::Settings::SavePassword().empty());
    // The patterns check only the form of the values, so replacing an id with another of the same
    // shape does not break the test.
    const std::regex unitId("^[0-9a-f]{16}$");
    const std::regex sdkKey("^[A-Za-z0-9_-]{86}$");
    const std::regex link("^https://.+");
    EXPECT_TRUE(std::regex_match(Mivaro::Settings::AdInterstitialId(), unitId));
    EXPECT_TRUE(std::regex_match(Mivaro::Settings::AdBannerId(), unitId));
    EXPECT_TRUE(std::regex_match(Mivaro::Settings::AdRewardId(), unitId));
    EXPECT_TRUE(std::regex_match(Mivaro::Settings::AdSdkKey(), sdkKey));
    // The store page is the software centre's page of the game; a desktop game has no web
    // address for the other links yet, so they are unset (and their buttons not shown).
    EXPECT_EQ(Mivaro::Settings::StoreUrl(), "appstream:com.telquin.wordisland");
    EXPECT_TRUE(Platform::OsBridge::IsAppStreamUrl(Mivaro::Settings::StoreUrl()));
    // The getters return references, which an initializer list cannot hold, so the loop goes over
    // pointers.
    for (const std::string* url : {&Mivaro::Settings::SupportUrl(), &Mivaro::Settings::LicenseUrl(),
                                   &Mivaro::Settings::OurAppsUrl(), &Mivaro::Settings::PrivacyUrl()})
        EXPECT_TRUE(url->empty() || std::regex_match(*url, link)) << *url;
    EXPECT_TRUE(Mivaro::Settings::ServicesEnabled());
}

TEST_F(CryptoTest, ServicesSwitchAndLinksOfTheSettings) {
    struct Case {
        const char* extra;
        bool services;
    };
    const Case cases[] = {
        {"", true},
        {",\"services_enabled\":true", true},
        {",\"services_enabled\":false", false},
    };
    for (const auto& c : cases) {
        // The extra text is spliced in before the closing brace. With nothing added the key is
        // absent, and services must then default to on.
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(std::string("{\"save_password\":\"TestPassword0123\"") + c.extra + "}"));
        EXPECT_EQ(Mivaro::Settings::ServicesEnabled(), c.services) << c.extra;
    }
    // Reading the settings hands exactly their links to the OS bridge; forgetting them takes them back.
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(
        R"({"save_password":"TestPassword0123","url_store":"https://s.example.com","url_support":"https://h.example.com",)"
        R"("url_privacy":"https://p.example.com"})"));
    EXPECT_EQ(Platform::OsBridge::Link("url_store"), "https://s.example.com");
    EXPECT_EQ(Platform::OsBridge::Link("url_privacy"), "https://p.example.com");
    EXPECT_EQ(Mivaro::Settings::PrivacyUrl(), "https://p.example.com");
    EXPECT_EQ(Platform::OsBridge::Link("url_support"), "https://h.example.com");
    // A link the text does not give reads as empty, not as a value left from an earlier load.
    EXPECT_EQ(Platform::OsBridge::Link("url_license"), "");
    Mivaro::Settings::Reset();
    EXPECT_EQ(Platform::OsBridge::Link("url_store"), "");
}
