/*
 * Turns remote values of mixed kinds into the type a reader asks for. A typed getter fetches the
 * value from the manager's table through Lookup, hands it to the matching conversion and, on
 * failure, logs the error text and answers a fixed fallback. The conversions use no shared state
 * and leave logging to the getters, so they also work on a value in hand. Registration calls go
 * straight to the manager.
 */
#include "kit/core/BLRemoteConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "kit/core/BLRemoteConfigManager.h"

namespace Brightloop {

namespace {

std::string Trim(const std::string& s) {
    // Text made of blanks alone has no first character to keep and gives an empty string.
    size_t b = s.find_first_not_of(" \t\r\n\f\v"), e = s.find_last_not_of(" \t\r\n\f\v");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads a whole text as a number (optional sign, decimal point, exponent).
template <class T> bool ReadNumber(const std::string& text, T& out) {
    std::string t = text;
    // from_chars accepts no leading plus, so one is removed; a second one is refused.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty() || t[0] == '+') return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::general);
    // Leftover characters fail the read ("12abc"), and the finite check turns away "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

const char* kFormatError = "Input string was not in a correct format.";

BLRemoteConfigManager& Manager() { return *BLRemoteConfigManager::Instance(); }

// The registered value, or a logged failure.
bool Lookup(const std::string& key, BLRemoteValue& out) {
    // An empty key counts as found but holds nothing, so no error is logged here. GetIntValue then
    // answers 0 and GetBooleanValue false, while the double and float conversions refuse it and
    // their getters answer -1.
    if (key.empty()) {
        out = BLRemoteValue{};
        return true;
    }
    bool found = false;
    out = Manager().GetValueByKey(key, &found);
    if (!found) vb::Log::Error("The given key '" + key + "' was not present in the dictionary.");
    return found;
}

}  // namespace

std::string BLRemoteConfig::NumberText(double value) {
    char buf[64];
    // Without a format argument to_chars writes the shortest text that reads back the same: 0.1
    // stays "0.1", and 1e20 becomes "1e+20", then "1E+20" below.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, ec == std::errc() ? end : buf);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// A missing value counts as 0 and a boolean as 1 or 0. The result is meaningful when true is
// returned; otherwise error says why.
bool BLRemoteConfig::ToInt(const BLRemoteValue& value, int32_t& out, std::string& error) {
    if (std::holds_alternative<std::monostate>(value)) {
        out = 0;
        return true;
    }
    if (auto* i = std::get_if<int32_t>(&value)) {
        out = *i;
        return true;
    }
    if (auto* b = std::get_if<bool>(&value)) {
        out = *b ? 1 : 0;
        return true;
    }
    if (auto* d = std::get_if<double>(&value)) {
        // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        double r = std::nearbyint(*d);  // halves to the even neighbour
        // The range is tested before the cast, because casting a double that does not fit an
        // int32_t is undefined.
        if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) {
            error = "Value was either too large or too small for an Int32.";
            return false;
        }
        out = static_cast<int32_t>(r);
        return true;
    }
    std::string t = Trim(std::get<std::string>(value));
    const char* first = t.data();
    // One leading plus is skipped, so "+7" reads as 7; a lone "+" or "++7" is a format error.
    if (!t.empty() && t[0] == '+') ++first;
    if (first == t.data() + t.size() || *first == '+') {
        error = kFormatError;
        return false;
    }
    auto [end, ec] = std::from_chars(first, t.data() + t.size(), out);
    if (ec == std::errc::result_out_of_range) {
        error = "Value was either too large or too small for an Int32.";
        return false;
    }
    // Text has to be a whole number: "12.5" stops at the point and is refused, not rounded as a
    // double would be.
    if (ec != std::errc() || end != t.data() + t.size()) {
        error = kFormatError;
        return false;
    }
    return true;
}

// Stricter than ToInt about kinds: a missing value or a boolean is an error here, not 0 or 1.
bool BLRemoteConfig::ToDouble(const BLRemoteValue& value, double& out, std::string& error) {
    if (auto* i = std::get_if<int32_t>(&value)) {
        out = *i;
        return true;
    }
    if (auto* d = std::get_if<double>(&value)) {
        out = *d;
        return true;
    }
    if (!std::holds_alternative<std::string>(value)) {
        error = "Object cannot be cast to a number.";
        return false;
    }
    std::string t;
    for (char c : std::get<std::string>(value))
        if (!std::isspace(static_cast<unsigned char>(c))) t += c;
    // A comma is the decimal sign when the text has no point: "1,5" gives 1.5. In "1,234.5" the
    // comma stays and the read fails.
    if (t.find('.') == std::string::npos)
        for (char& c : t)
            if (c == ',') c = '.';
    if (!ReadNumber(t, out)) {
        error = kFormatError;
        return false;
    }
    return true;
}

bool BLRemoteConfig::ToFloat(const BLRemoteValue& value, float& out, std::string& error) {
    if (auto* i = std::get_if<int32_t>(&value)) {
        out = static_cast<float>(*i);
        return true;
    }
    std::string text;
    if (auto* d = std::get_if<double>(&value))
        text = NumberText(*d);
    else if (auto* s = std::get_if<std::string>(&value))
        text = *s;
    else {
        error = "Object cannot be cast to a number.";
        return false;
    }
    // The device writes "." between whole and fraction and may group thousands with ",".
    std::string t = Trim(text);
    size_t point = t.find_first_of(".eE");
    std::string whole = t.substr(0, point), rest = point == std::string::npos ? "" : t.substr(point);
    std::string digits;
    for (char c : whole)
        if (c != ',') digits += c;
    // A comma after the point or exponent, as in "1.5,0", is refused. So is a number too large for
    // a float, with the same format message.
    if (rest.find(',') != std::string::npos || !ReadNumber(digits + rest, out)) {
        error = kFormatError;
        return false;
    }
    return true;
}

bool BLRemoteConfig::ToBool(const BLRemoteValue& value, bool& out, std::string& error) {
    if (std::holds_alternative<std::monostate>(value)) {
        out = false;
        return true;
    }
    if (auto* b = std::get_if<bool>(&value)) {
        out = *b;
        return true;
    }
    if (auto* i = std::get_if<int32_t>(&value)) {
        out = *i != 0;
        return true;
    }
    if (auto* d = std::get_if<double>(&value)) {
        out = *d != 0.0;
        return true;
    }
    const std::string& raw = std::get<std::string>(value);
    // The words match in any case and with blanks around them, so " TRUE " is true. The digits
    // further down are compared with the raw text and must be exactly "0" or "1".
    std::string t = Lower(Trim(raw));
    if (t == "true" || t == "false") {
        out = t == "true";
        return true;
    }
    if (raw == "0" || raw == "1") {
        out = raw == "1";
        return true;
    }
    error = "String '" + raw + "' was not recognized as a valid Boolean.";
    return false;
}

// Cannot fail: a missing value gives an empty string, and booleans are written "True" and "False",
// which ToBool reads back.
std::string BLRemoteConfig::ToText(const BLRemoteValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) return NumberText(*d);
    if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

BLModuleCallbacks& BLRemoteConfig::Callbacks() { return Manager().Callbacks(); }
std::vector<BLABTest>& BLRemoteConfig::CurrentABTests() { return Manager().CurrentABTests; }
std::vector<BLABTest>& BLRemoteConfig::NetworkAttributedABTests() { return Manager().NetworkAttributedABTests; }

void BLRemoteConfig::AddDefaultValue(const std::string& key, const BLRemoteValue& value) {
    Manager().AddDefaultValue(key, value);
}
void BLRemoteConfig::OverrideDefaultValue(const std::string& key, const BLRemoteValue& value) {
    Manager().OverrideDefaultValue(key, value);
}
void BLRemoteConfig::AddDefaultValues(const std::vector<std::pair<std::string, BLRemoteValue>>& values) {
    Manager().AddDefaultValues(values);
}

int32_t BLRemoteConfig::GetIntValue(const std::string& key) {
    BLRemoteValue v;
    // The fallback -1 can also be a real value, so a caller cannot tell the two apart from the
    // answer; the log can.
    if (!Lookup(key, v)) return -1;
    int32_t out = 0;
    std::string error;
    if (ToInt(v, out, error)) return out;
    vb::Log::Error(error);
    return -1;
}

double BLRemoteConfig::GetDoubleValue(const std::string& key) {
    BLRemoteValue v;
    if (!Lookup(key, v)) return -1.0;
    double out = 0;
    std::string error;
    if (ToDouble(v, out, error)) return out;
    vb::Log::Error(error);
    return -1.0;
}

float BLRemoteConfig::GetFloat(const std::string& key) {
    BLRemoteValue v;
    if (!Lookup(key, v)) return -1.0f;
    float out = 0;
    std::string error;
    if (ToFloat(v, out, error)) return out;
    vb::Log::Error(error);
    return -1.0f;
}

bool BLRemoteConfig::GetBooleanValue(const std::string& key) {
    BLRemoteValue v;
    if (!Lookup(key, v)) return false;
    bool out = false;
    std::string error;
    if (ToBool(v, out, error)) return out;
    vb::Log::Error(error);
    return false;
}

std::string BLRemoteConfig::GetStringValue(const std::string& key) {
    BLRemoteValue v;
    if (!Lookup(key, v)) return {};
    return ToText(v);
}

BLRemoteValue BLRemoteConfig::GetValueByKey(const std::string& key) {
    BLRemoteValue v;
    // The result of Lookup is not needed: for an unregistered key it has logged the error and left
    // v empty.
    Lookup(key, v);
    return v;
}

}  // namespace Brightloop
