/*
 * Turns stored text into a list of variables and reads their members as text, answering bad or
 * missing input with an empty result instead of an exception, so the views can show whatever they
 * get.
 */
#include "kit/qa/BLQAVariableJson.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace Brightloop {

vb::Json BLQAVariableJson::ParseArray(const std::string& text, const std::string& what) {
    vb::Json parsed;
    std::string error;
    // The one reader, with its nesting limit: a stored list nested thousands deep is refused.
    if (!vb::JsonFile::Parse(text, parsed, error) || !parsed.is_array()) {
        vb::Log::Warning("[BL QA] The " + what + " is not a JSON array: read as empty");
        return vb::Json::array();
    }
    return parsed;
}

// 1 gives "1", true gives "true", null gives an empty text, and an object gives its JSON on one
// line.
std::string BLQAVariableJson::TextOf(const vb::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

std::string BLQAVariableJson::Field(const vb::Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it == object.end() ? std::string() : TextOf(*it);
}

}  // namespace Brightloop
