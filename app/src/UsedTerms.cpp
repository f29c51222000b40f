/*
 * Finds the localisation terms in use by scanning text, and pairs each with the place that uses
 * it. InCode walks the source folders and hands each file that mentions a lookup, with the
 * constants of its matching header, to InSource. That finds the lookup calls, cuts out their
 * arguments and takes the string literals or named constants in them, then makes a second pass
 * over calls to helpers that pass a parameter on to a lookup. InDocument collects terms from the
 * LocalizedText components of an already parsed document. Repeated uses stay separate entries.
 */
#include "app/src/UsedTerms.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace Velbrook {

namespace {
// Each entry must end with its opening parenthesis: InSource takes the entry's last character as
// the place where the arguments start.
const char* const kLookups[] = {"Localization::Get(", "Localization::HasTerm(", "Localization::Format("};

int LineOf(const std::string& text, size_t pos) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// The text between the parenthesis at `open` and its partner; `first` stops at a top-level comma.
std::string Arguments(const std::string& text, size_t open, bool first) {
    // The parenthesis at `open` raises the depth to 1, so a comma at depth 1 separates the call's
    // own arguments. With `first`, `(f(x, y), z)` gives `f(x, y)`: the inner comma is met at depth
    // 2.
    int depth = 0;
    bool inString = false;
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '\'') {
            // A character literal ('"', '\'', '(').
            i = text.find('\'', i + (text.compare(i + 1, 1, "\\") == 0 ? 3 : 2));
            if (i == std::string::npos) return {};
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) return text.substr(open + 1, i - open - 1);
        } else if (c == ',' && depth == 1 && first) {
            return text.substr(open + 1, i - open - 1);
        }
    }
    // The text ended before the partner was found. The caller sees the same empty result as for a
    // call without arguments.
    return {};
}

// Returns the contents of each quoted string in order, without the quotes. An escape loses its
// backslash, so `\"` becomes a plain quote.
std::vector<std::string> Literals(const std::string& args) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != '"') continue;
        std::string lit;
        for (++i; i < args.size() && args[i] != '"'; ++i) {
            if (args[i] == '\\' && i + 1 < args.size()) ++i;
            lit += args[i];
        }
        out.push_back(lit);
    }
    return out;
}

// Whether the position is inside a string literal or a line comment of its line.
bool InTextOrComment(const std::string& text, size_t pos) {
    size_t line = text.rfind('\n', pos);
    line = line == std::string::npos ? 0 : line + 1;
    bool inString = false;
    for (size_t i = line; i < pos; ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '\'') {
            size_t close = text.find('\'', i + (text.compare(i + 1, 1, "\\") == 0 ? 3 : 2));
            // A literal that closes at or after `pos`, or not at all, leaves no text before `pos`
            // to examine.
            if (close == std::string::npos || close >= pos) return false;
            i = close;
        } else if (c == '/' && i + 1 < pos && text[i + 1] == '/') {
            return true;
        }
    }
    return inString;
}

// Where the choices of a top-level ternary start (0 without one).
size_t QuestionMark(const std::string& args) {
    // For `k == "x" ? "a" : "b"` the result is the index just after the question mark, so the
    // caller's substring holds only "a" and "b". A question mark within quotes is passed over, and
    // 0 keeps the whole text.
    bool inString = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (inString) {
            if (args[i] == '\\') ++i;
            else if (args[i] == '"') inString = false;
        } else if (args[i] == '"') {
            inString = true;
        } else if (args[i] == '?') {
            return i + 1;
        }
    }
    return 0;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool IsIdentifier(const std::string& s) {
    // The casts matter: the character tests are undefined for negative char values. The check for
    // empty comes first, so s[0] is read only when it exists.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }) &&
           !std::isdigit(static_cast<unsigned char>(s[0]));
}

// Named text constants: `NAME = "text"` (constexpr const char*, string_view and the like).
std::map<std::string, std::string> Constants(const std::string& text) {
    static const std::regex constant(R"re(\b(\w+)(?:\[\])?\s*=\s*"((?:[^"\\]|\\.)*)"\s*;)re");
    std::map<std::string, std::string> out;
    // A name defined twice keeps its last value.
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) out[(*it)[1]] = (*it)[2];
    return out;
}
}  // namespace

std::vector<UsedTerm> UsedTerms::InSource(const std::string& text, const std::string& header, const std::string& file) {
    std::vector<UsedTerm> out;
    if (text.find("Localization::") == std::string::npos) return out;
    std::map<std::string, std::string> constants = Constants(header);
    // The file's own constants replace those of the same name from the header.
    for (auto& [k, v] : Constants(text)) constants[k] = v;
    // Records the terms of one call and tells whether it is settled. False means that the argument
    // is a bare name with no known constant, such as `key`, which may be a helper's parameter.
    auto take = [&](const std::string& args, size_t pos) {
        // In `cond ? "a" : "b"` the terms are the choices, not what the condition compares.
        std::vector<std::string> lits = Literals(args.substr(QuestionMark(args)));
        std::string arg = Trim(args);
        if (lits.empty() && IsIdentifier(arg)) {
            auto c = constants.find(arg);
            if (c != constants.end()) lits.push_back(c->second);
        }
        for (auto& l : lits) out.push_back({l, file + ":" + std::to_string(LineOf(text, pos))});
        return !lits.empty() || !IsIdentifier(arg);
    };
    std::vector<std::string> wrappers;
    for (const char* lookup : kLookups) {
        // Format's later arguments are values to insert, so only its first is scanned; for the
        // other lookups the whole argument list is.
        bool formatFirst = std::string(lookup) == "Localization::Format(";
        for (size_t pos = text.find(lookup); pos != std::string::npos; pos = text.find(lookup, pos + 1)) {
            if (InTextOrComment(text, pos)) continue;
            size_t open = pos + std::string(lookup).size() - 1;
            std::string args = Arguments(text, open, formatFirst);
            if (take(args, pos)) continue;
            // A parameter passed on: the helper that owns it is a lookup too.
            std::string param = Trim(args);
            // Looks back at most 400 characters for the helper's signature: a lookup at 1000
            // searches from 600.
            size_t from = pos > 400 ? pos - 400 : 0;
            std::string before = text.substr(from, pos - from);
            // Matches a function or a lambda assigned to a name whose first parameter is this text
            // parameter. `param` can go into the pattern unescaped, because take() returns false
            // only for a plain identifier.
            std::regex helper("(\\w+)\\s*(?:=\\s*\\[[^\\]]*\\]\\s*)?\\(\\s*(?:const\\s+)?(?:char\\s*\\*|std::string(?:_view)?\\s*&?)\\s*" +
                              param + "\\b");
            std::string name;
            // The last match wins, as the signature nearest before the lookup.
            for (std::sregex_iterator it(before.begin(), before.end(), helper), end; it != end; ++it) name = (*it)[1];
            if (!name.empty() && name != "Get" && name != "Format" && name != "HasTerm") wrappers.push_back(name);
        }
    }
    for (const std::string& w : wrappers) {
        std::regex call("\\b" + w + "\\s*\\(");
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            size_t pos = static_cast<size_t>(it->position(0));
            // The match ends with the parenthesis, so its last character is where the arguments
            // open.
            size_t open = pos + static_cast<size_t>(it->length(0)) - 1;
            std::string args = Arguments(text, open, true);
            // The helper's own definition names its parameter, not a term.
            if (args.find("char") != std::string::npos || args.find("std::string") != std::string::npos) continue;
            // The result is not used, so helpers are followed one level deep: a call that passes
            // on yet another parameter adds nothing.
            take(args, pos);
        }
    }
    return out;
}

std::vector<UsedTerm> UsedTerms::InCode(const fs::path& sourceRoot) {
    std::vector<UsedTerm> out;
    std::vector<fs::path> files;
    for (const char* folder : {"app", "engine", "foundation", "character", "gameflow", "mechanics", "rendering", "ui",
                               "economy", "kit", "liveops", "online", "hosted"}) {
        std::error_code ec;
        fs::path dir = sourceRoot / folder;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().extension() == ".cpp" || it->path().extension() == ".h") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same order of results on each run.
    std::sort(files.begin(), files.end());
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (const fs::path& f : files) {
        // The localisation itself defines the lookups rather than using them.
        if (f.parent_path().filename() == "text" && f.parent_path().parent_path().filename() == "engine") continue;
        std::string text = read(f);
        if (text.find("Localization::") == std::string::npos) continue;
        fs::path header = f;
        header.replace_extension(".h");
        // Only a .cpp file gets its header's constants, from the .h of the same name beside it.
        std::string headerText = (f.extension() == ".cpp" && fs::exists(header)) ? read(header) : std::string();
        auto found = InSource(text, headerText, fs::relative(f, sourceRoot).string());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

// Appends to `out` and leaves earlier entries alone, so one list can gather several documents.
// Parts of an unexpected shape are skipped without a report.
void UsedTerms::InDocument(const vb::Json& doc, const std::string& file, std::vector<UsedTerm>& out) {
    if (!doc.is_object()) return;
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) return;
    for (size_t i = 0; i < objects->size(); ++i) {
        const vb::Json& o = (*objects)[i];
        if (!o.is_object()) continue;
        auto comps = o.find("components");
        if (comps == o.end() || !comps->is_array()) continue;
        std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
        for (const vb::Json& c : *comps) {
            // The null default makes a component without a type compare unequal, so it is skipped
            // like other types.
            if (!c.is_object() || c.value("type", vb::Json()) != "LocalizedText") continue;
            auto term = c.find("term");
            // An empty term is not counted as a use. The place reads like `file: objects[3]
            // 'Title'`, with the index counted from 0.
            if (term != c.end() && term->is_string() && !term->get<std::string>().empty())
                out.push_back({term->get<std::string>(), file + ": objects[" + std::to_string(i) + "] '" + name + "'"});
        }
    }
}

}  // namespace Velbrook
