/*
 * Turns text into encrypted bytes and back, and computes MD5 digests. Encrypt compresses first and
 * enciphers second, since cipher text hardly compresses; Decrypt undoes the steps in reverse and
 * then repairs the UTF-8. Both get their key from DeriveKey, so a text can be read back only with
 * the same password setting and the salt and IV that Encrypt handed out. Failures leave as
 * CryptoError, while guard objects release the library contexts and wipe the key buffers on the
 * way out.
 */
#include "core/CryptoUtil.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <memory>

#include "core/Settings.h"
#include "engine/Utf8.h"

namespace Mivaro {
namespace {

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Wipes a key buffer when it goes out of scope, on every path.
template <size_t N>
struct SecretBytes {
    std::array<uint8_t, N> bytes{};
    ~SecretBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

std::vector<uint8_t> Gzip(std::string_view data) {
    z_stream zs{};
    // 15 window bits + 16: a GZip wrapper (RFC 1952) rather than zlib's own.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw CryptoError("compressor could not start");
    // Declared only after a successful init, so deflateEnd runs on every later exit, the throw
    // below included.
    struct Guard {
        z_stream* z;
        ~Guard() { deflateEnd(z); }
    } guard{&zs};
    // deflateBound needs the initialised stream. With this much room a single Z_FINISH call can
    // take the whole input, so any result but Z_STREAM_END counts as failure.
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw CryptoError("compression failed");
    out.resize(zs.total_out);
    return out;
}

// The unpacked size is not known beforehand, so the output grows by chunks of up to 16384 bytes
// until the stream reports its end.
std::vector<uint8_t> Gunzip(std::span<const uint8_t> data) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) throw CryptoError("decompressor could not start");
    struct Guard {
        z_stream* z;
        ~Guard() { inflateEnd(z); }
    } guard{&zs};
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // A stream cut short can end here too: once the input has run out, a call that makes no
        // progress returns Z_BUF_ERROR.
        if (rc != Z_OK && rc != Z_STREAM_END) throw CryptoError("the compressed stream is damaged");
        size_t produced = sizeof chunk - zs.avail_out;
        // Tested before the insert, so a small stream that expands enormously never grows `out`
        // past the limit; exactly MAX_PLAIN_SIZE bytes still pass.
        if (out.size() + produced > CryptoUtil::MAX_PLAIN_SIZE) throw CryptoError("the compressed stream is too large");
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_OK && zs.avail_in == 0 && produced == 0) throw CryptoError("the compressed stream is truncated");
    }
    // inflate stops at the end of the first GZip member and leaves whatever follows unread, so
    // leftover input means the data is not what Gzip wrote.
    if (zs.avail_in != 0) throw CryptoError("data follows the compressed stream");
    return out;
}

}  // namespace

void CryptoUtil::Prepare() {
    // The configuration (and with it the providers) and the random generator are what a save
    // uses; set up here, OpenSSL's exit handler is registered now, not at the first save.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    uint8_t byte = 0;
    (void)RAND_bytes(&byte, 1);
}

const std::string& CryptoUtil::CreateFixedText(std::string& builder) {
    // The returned reference is `builder` itself: it holds the password only until the caller
    // clears it.
    builder.clear();
    const std::string& password = Settings::SavePassword();
    if (password.empty()) throw CryptoError("no save password: " + Settings::LastError());
    // Reserved up front, so appending never reallocates and leaves no stray copy behind.
    builder.reserve(password.size());
    for (char c : password) builder.push_back(c);
    return builder;
}

void CryptoUtil::ClearStringBuilder(std::string& builder) {
    size_t length = builder.size();
    // The wipe must come before clear(), which resets the length without erasing the characters.
    // OPENSSL_cleanse is used because a plain memset on a dying buffer may be optimised away.
    OPENSSL_cleanse(builder.data(), builder.size());
    builder.clear();
    builder.append(length, '0');
    builder.clear();
}

std::array<uint8_t, 16> CryptoUtil::DeriveKey(std::span<const uint8_t> salt) {
    std::string builder;
    // Covers the exits by exception. On the normal path the buffer is already empty by then, and
    // clearing it again does no harm.
    struct Wiper {
        std::string& b;
        ~Wiper() { ClearStringBuilder(b); }
    } wiper{builder};
    const std::string& password = CreateFixedText(builder);
    SecretBytes<16> key;
    int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                               static_cast<int>(salt.size()), ITERATION, EVP_sha1(),
                               static_cast<int>(key.bytes.size()), key.bytes.data());
    // Wiped as soon as the key exists, before the result is checked. `password` refers to the same
    // string, so it must not be used below this line.
    ClearStringBuilder(builder);
    if (ok != 1) throw CryptoError("key derivation failed");
    // The array is copied out before `key` is wiped; callers put the copy into a SecretBytes of
    // their own.
    return key.bytes;
}

std::vector<uint8_t> CryptoUtil::Encrypt(std::string_view data, std::vector<uint8_t>& salt, std::vector<uint8_t>& iv) {
    if (data.size() > MAX_PLAIN_SIZE) throw CryptoError("the text is too large");
    // New values on each call make equal texts encrypt differently. They stay local until the end,
    // so a failure leaves the caller's `salt` and `iv` untouched.
    std::vector<uint8_t> newSalt(SALT_SIZE), newIv(IV_SIZE);
    if (RAND_bytes(newSalt.data(), static_cast<int>(newSalt.size())) != 1 ||
        RAND_bytes(newIv.data(), static_cast<int>(newIv.size())) != 1)
        throw CryptoError("the random source failed");
    SecretBytes<16> key;
    key.bytes = DeriveKey(newSalt);

    std::vector<uint8_t> plain = Gzip(data);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.bytes.data(), newIv.data()) != 1)
        throw CryptoError("cipher could not start");
    // Padding adds 1 to 16 bytes: 33 compressed bytes become 48, and 32 become 48 as well, because
    // a full block is added when the length already fits.
    std::vector<uint8_t> out(plain.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &n1, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + n1, &n2) != 1)
        throw CryptoError("encryption failed");
    out.resize(static_cast<size_t>(n1 + n2));
    salt = std::move(newSalt);
    iv = std::move(newIv);
    return out;
}

std::string CryptoUtil::Decrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> salt,
                                std::span<const uint8_t> iv) {
    if (salt.size() != SALT_SIZE) throw CryptoError("the salt must be 16 bytes");
    if (iv.size() != IV_SIZE) throw CryptoError("the IV must be 16 bytes");
    if (bytes.size() % 16 != 0) throw CryptoError("the cipher text is not a whole number of blocks");
    // Needs its own test, as a length of 0 passes the block check above.
    if (bytes.empty()) throw CryptoError("there is no cipher text");
    if (bytes.size() > MAX_PLAIN_SIZE) throw CryptoError("the cipher text is too large");
    SecretBytes<16> key;
    key.bytes = DeriveKey(salt);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.bytes.data(), iv.data()) != 1)
        throw CryptoError("cipher could not start");
    std::vector<uint8_t> plain(bytes.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_DecryptUpdate(ctx.get(), plain.data(), &n1, bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw CryptoError("decryption failed");
    // The padding is checked here, which is where a wrong key normally shows. Bytes that pass by
    // chance must still get through the GZip header and checksum tests in Gunzip.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + n1, &n2) != 1)
        throw CryptoError("decryption failed: wrong key or damaged data");
    plain.resize(static_cast<size_t>(n1 + n2));
    const std::vector<uint8_t> text = Gunzip(plain);
    return Engine::Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

std::array<uint8_t, 16> HashUtil::CalcMd5(std::span<const uint8_t> data) {
    std::array<uint8_t, 16> digest{};
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &len, EVP_md5(), nullptr) != 1 || len != 16)
        throw CryptoError("MD5 failed");
    return digest;
}

std::string HashUtil::CalcMd5(std::string_view data) {
    auto digest = CalcMd5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(32);
    for (uint8_t b : digest) {
        // High half first: 0x3F gives "3", then "F", so 16 bytes make 32 digits.
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0xF]);
    }
    return out;
}

}  // namespace Mivaro
