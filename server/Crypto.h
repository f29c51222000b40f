#pragma once
#include <string>
#include <string_view>

namespace velbrook::server {

// The few cryptographic helpers the server needs, on OpenSSL's libcrypto.
class Crypto {
public:
    // `bytes` random bytes from the operating system's generator, as lower-case hex.
    static std::string RandomHex(size_t bytes);
    // 16 upper-case hex digits: the form of every id the server hands out.
    static std::string NewId();
    // SHA-256 of the text as lower-case hex.
    static std::string Sha256Hex(std::string_view text);
    // HMAC-SHA256 of the message under the key, as lower-case hex.
    static std::string HmacSha256Hex(std::string_view key, std::string_view message);
    // Compares without leaking where the texts differ.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace velbrook::server
