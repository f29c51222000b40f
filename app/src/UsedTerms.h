#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Velbrook {

// A localisation term that something uses, and where ("gameflow/tutorial/TutorialLevel.h:30").
struct UsedTerm {
    std::string term;
    std::string where;
};

// The localisation terms the game uses, for the data check.
// In code, a term is found by reading the sources: every string literal among the arguments of a call
// to vb::Localization::Get, HasTerm or (its first argument) Format, ternaries included; a named constant
// passed there instead ("cReleaseToDunkTerm") is resolved to its literal from the file and its header;
// and a local helper that passes its own parameter on to the lookup (`Term(const char* term)`, a lambda
// `format = [](const char* term, ...)`) counts as a lookup in its file. A term built at run time from
// pieces is not found.
class UsedTerms {
public:
    // Every source file (.cpp, .h) under the game's folders of a source tree.
    static std::vector<UsedTerm> InCode(const std::filesystem::path& sourceRoot);
    // One source text, with its header's text for constants; `file` names it in `where`.
    static std::vector<UsedTerm> InSource(const std::string& text, const std::string& header, const std::string& file);
    // The terms of the LocalizedText components of a scene or prefab file.
    static void InDocument(const vb::Json& doc, const std::string& file, std::vector<UsedTerm>& out);
};

}  // namespace Velbrook
