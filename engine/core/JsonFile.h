#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace vb {

using Json = nlohmann::ordered_json;

// Reading JSON from data and save files. Every reader of the game parses through here, so that a file
// that is missing, a folder, not a regular file, too large, malformed or nested too deeply gives an
// error that names it instead of a crash or a stack overflow.
class JsonFile {
public:
    // Arrays and objects nested deeper than this are refused while parsing.
    static constexpr int kMaxDepth = 128;
    // Files larger than this are refused before reading.
    static constexpr std::uintmax_t kMaxBytes = 64u * 1024u * 1024u;

    // Parses text; false with "malformed JSON" or "arrays and objects nest more than N deep" in error.
    static bool Parse(const std::string& text, Json& out, std::string& error);
    // Parses text; false with "<context>: <reason> (<where>)" in error.
    static bool Parse(const std::string& text, const std::string& context, Json& out, std::string& error);
    // Reads and parses a file; false with "<path>: <reason>" in error.
    static bool Read(const std::string& path, Json& out, std::string& error);
    // Reads a whole file as text (the same refusals as Read, without parsing).
    static bool ReadText(const std::string& path, std::string& out, std::string& error);
};

}  // namespace vb
