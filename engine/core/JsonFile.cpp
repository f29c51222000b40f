#include "engine/core/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace vb {

namespace {
struct TooDeep {};

// Builds the document as the library's own reader does, with two differences: a container opened
// deeper than the limit is refused before it is built (so that neither parsing nor freeing a document
// recurses without bound), and a member is added to its object in constant time (the library's ordered
// objects look each key up from the start, which makes an object of n members cost n squared).
class LimitedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit LimitedBuilder(Json& out) : _root(out) {}
    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) { return Put(Json(std::move(v))); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& v) {
        _stack.back().key = std::move(v);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& e) { throw e; }

private:
    // Objects up to this size are searched member by member; larger ones keep an index of their keys.
    static constexpr size_t kIndexFrom = 16;
    struct Frame {
        Json* value;
        std::string key;
        std::unordered_map<std::string, size_t> index;
    };

    // Places a value where the reader is; returns where it went.
    Json* Place(Json&& v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return &_root;
        }
        Frame& f = _stack.back();
        if (f.value->is_array()) {
            auto& array = f.value->get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        auto& object = f.value->get_ref<Json::object_t&>();
        auto& members = static_cast<Json::object_t::Container&>(object);
        size_t at = members.size();
        if (members.size() < kIndexFrom) {
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i].first == f.key) at = i;
        } else {
            if (f.index.empty())
                for (size_t i = 0; i < members.size(); ++i) f.index.emplace(members[i].first, i);
            auto found = f.index.find(f.key);
            if (found != f.index.end())
                at = found->second;
            else
                f.index.emplace(f.key, members.size());
        }
        // A key given twice keeps its first place and its last value, as the library's reader does.
        if (at < members.size()) {
            members[at].second = std::move(v);
            return &members[at].second;
        }
        members.emplace_back(std::move(f.key), std::move(v));
        return &members.back().second;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& empty) {
        if (static_cast<int>(_stack.size()) >= JsonFile::kMaxDepth) throw TooDeep{};
        Json* placed = Place(std::move(empty));
        _stack.push_back(Frame{placed, {}, {}});
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Frame> _stack;
};

// 0 when parsed, 1 when malformed (what in detail), 2 when nested too deeply.
int ParseLimited(const std::string& text, Json& out, std::string& detail) {
    Json result;
    try {
        LimitedBuilder builder(result);
        if (!Json::sax_parse(text, &builder)) throw std::runtime_error("malformed JSON");
    } catch (const TooDeep&) {
        out = Json();
        return 2;
    } catch (const Json::exception& e) {
        out = Json();
        detail = e.what();
        return 1;
    } catch (const std::runtime_error& e) {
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
