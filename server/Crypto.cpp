/*
 * Produces random ids, digests and keyed digests as hex text through OpenSSL, and compares two
 * texts in constant time. The functions that make text share ToHex, and a failure in the library
 * becomes a runtime_error, so a caller never receives a partly filled result.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace velbrook::server {

namespace {
// Writes two digits per byte, the high half first: the byte 175 becomes "AF" or "af".
std::string ToHex(const unsigned char* data, size_t size, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

std::vector<unsigned char> RandomBytes(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // Only 1 means success; RAND_bytes reports failure as 0 or -1, so a plain test for non-zero
    // would let -1 through.
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
    return buffer;
}
}  // namespace

std::string Crypto::RandomHex(size_t bytes) {
    auto buffer = RandomBytes(bytes);
    return ToHex(buffer.data(), buffer.size(), false);
}

std::string Crypto::NewId() {
    auto buffer = RandomBytes(8);
    return ToHex(buffer.data(), buffer.size(), true);
}

std::string Crypto::Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha256 failed");
    return ToHex(digest, size, false);
}

std::string Crypto::HmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size))
        throw std::runtime_error("hmac failed");
    return ToHex(digest, size, false);
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal sizes must be
    // turned away first. Hex texts must also agree in case to be equal.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace velbrook::server
