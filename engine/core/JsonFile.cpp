#include "engine/core/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace vb {

namespace {
struct TooDeep {};

// Builds the document as the library's own reader does, refusing a container opened deeper than the
// limit before it is built (so that neither parsing nor freeing a document recurses without bound).
class DepthLimitedReader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DepthLimitedReader(Json& out) : _dom(out, true) {}
    bool null() { return _dom.null(); }
    bool boolean(bool v) { return _dom.boolean(v); }
    bool number_integer(number_integer_t v) { return _dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return _dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return _dom.number_float(v, s); }
    bool string(string_t& v) { return _dom.string(v); }
    bool binary(binary_t& v) { return _dom.binary(v); }
    bool start_object(std::size_t n) { return Open() && _dom.start_object(n); }
    bool key(string_t& v) { return _dom.key(v); }
    bool end_object() { return --_depth, _dom.end_object(); }
    bool start_array(std::size_t n) { return Open() && _dom.start_array(n); }
    bool end_array() { return --_depth, _dom.end_array(); }
    template <class Exception> bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return _dom.parse_error(position, token, e);
    }

private:
    bool Open() {
        if (++_depth > JsonFile::kMaxDepth) throw TooDeep{};
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    int _depth = 0;
};

// 0 when parsed, 1 when malformed (what in detail), 2 when nested too deeply.
int ParseLimited(const std::string& text, Json& out, std::string& detail) {
    Json result;
    try {
        DepthLimitedReader reader(result);
        Json::sax_parse(text, &reader);
    } catch (const TooDeep&) {
        out = Json();
        return 2;
    } catch (const Json::exception& e) {
        out = Json();
        detail = e.what();
        return 1;
    }
    out = std::move(result);
    return 0;
}

std::string DepthText() {
    return "arrays and objects nest more than " + std::to_string(JsonFile::kMaxDepth) + " deep";
}
}  // namespace

bool JsonFile::Parse(const std::string& text, Json& out, std::string& error) {
    std::string detail;
    switch (ParseLimited(text, out, detail)) {
        case 0: return true;
        case 1: error = "malformed JSON"; return false;
        default: error = DepthText(); return false;
    }
}

bool JsonFile::Parse(const std::string& text, const std::string& context, Json& out, std::string& error) {
    std::string detail;
    switch (ParseLimited(text, out, detail)) {
        case 0: return true;
        case 1: error = context + ": malformed JSON (" + detail + ")"; return false;
        default: error = context + ": " + DepthText(); return false;
    }
}

bool JsonFile::ReadText(const std::string& path, std::string& out, std::string& error) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = path + ": cannot be read (no such file)";
        return false;
    }
    if (fs::is_directory(status)) {
        error = path + ": cannot be read (a folder, not a file)";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = path + ": cannot be read (not a regular file)";
        return false;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = path + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxBytes) {
        error = path + ": cannot be read (larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read (a read error)";
        return false;
    }
    out = text.str();
    return true;
}

bool JsonFile::Read(const std::string& path, Json& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    return Parse(text, path, out, error);
}

}  // namespace vb
