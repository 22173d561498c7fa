#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Mivaro {

// Raised by CryptoUtil for any failure: wrong key, damaged data, missing password setting.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text <-> GZip-compressed, AES-128-CBC (PKCS#7) encrypted bytes. The key is PBKDF2-HMAC-SHA1 of
// the save password (a setting) over a random 16-byte salt, 7 iterations; the IV is random too.
// Callers store salt and IV in front of the cipher text.
class CryptoUtil {
public:
    static constexpr int PASS_SIZE = 16;
    static constexpr int ITERATION = 7;
    static constexpr size_t SALT_SIZE = 16;
    static constexpr size_t IV_SIZE = 16;
    // Upper bound of a decompressed text; larger streams are refused as damaged.
    static constexpr size_t MAX_PLAIN_SIZE = 64u * 1024u * 1024u;

    // Compresses and encrypts `data`; `salt` and `iv` receive the new 16-byte values.
    static std::vector<uint8_t> Encrypt(std::string_view data, std::vector<uint8_t>& salt, std::vector<uint8_t>& iv);
    // Decrypts and decompresses; invalid UTF-8 sequences become U+FFFD. Throws CryptoError.
    static std::string Decrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> salt,
                               std::span<const uint8_t> iv);
    // Sets the crypto library up now. It is wound up at exit after whatever was set up before it,
    // and before what came after; the save writer, which encrypts until the end, comes after.
    static void Prepare();

private:
    static const std::string& CreateFixedText(std::string& builder);
    static void ClearStringBuilder(std::string& builder);
    static std::array<uint8_t, 16> DeriveKey(std::span<const uint8_t> salt);
};

class HashUtil {
public:
    // The 16-byte MD5 digest of the bytes.
    static std::array<uint8_t, 16> CalcMd5(std::span<const uint8_t> data);
    // MD5 of the text's UTF-8 bytes as 32 uppercase hexadecimal digits.
    static std::string CalcMd5(std::string_view data);
};

}  // namespace Mivaro
