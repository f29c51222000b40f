#pragma once
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vb {

// Texts by term, one JSON table per language: "<folder>/<code>.json" = {"term": "text", ...}.
// Terms and language codes are case-sensitive. Thread-safe; listeners run on the thread that changes
// the language.
class Localization {
public:
    // Reads every table in the folder, replacing what was loaded. A malformed table is logged as an
    // error with its file and skipped; so is a term whose text is not a string. Keeps the current
    // language when it is still there, else picks "en" when present, else the first code in order.
    // False when no table could be read.
    static bool Load(const std::filesystem::path& folder);
    // Reads the folder as Load does, without loading it: every problem Load would log, and (when asked)
    // the terms of each language.
    static std::vector<std::string> Check(const std::filesystem::path& folder,
                                          std::map<std::string, std::set<std::string>>* terms = nullptr);
    // Forgets tables, language, listeners and reported terms (for tests).
    static void Reset();

    static std::string CurrentLanguageCode();
    // False, with a warning, when no such table was loaded.
    static bool SetCurrentLanguage(std::string_view code);
    static bool HasLanguage(std::string_view code);
    // Sorted.
    static std::vector<std::string> Languages();

    // The text for the term in the current language; the term itself when there is none, with one
    // warning per language and term so that a missing text shows without flooding the log.
    static std::string Get(std::string_view term);
    static bool HasTerm(std::string_view term);

    // Get(term), then "{0}", "{1}", ... replaced by the arguments (strings or numbers).
    template <typename... Args>
    static std::string Format(std::string_view term, const Args&... args) {
        return FormatText(Get(term), {Argument(args)...});
    }
    // Replaces "{n}" with args[n]; "{{" and "}}" stand for braces; a placeholder without an argument is
    // left as it is. Arguments are inserted as they are, never formatted again.
    static std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

    // Called after the current language changes, or the loaded texts do. Returns an id for removal.
    static int AddLanguageChangedListener(std::function<void()> listener);
    static void RemoveLanguageChangedListener(int id);

private:
    // The fewest digits that read back as the same number, without an exponent where that is
    // reasonable, so 0.1f is "0.1" and 1e8f is "100000000".
    static std::string FloatText(float value);
    static std::string FloatText(double value);

    template <typename T>
    static std::string Argument(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_integral_v<T>) {
            char buf[24];
            auto result = std::to_chars(buf, buf + sizeof(buf), value);
            return std::string(buf, result.ptr);
        } else {
            static_assert(std::is_floating_point_v<T>, "Format takes strings and numbers");
            if constexpr (std::is_same_v<T, float>) return FloatText(value);
            else return FloatText(static_cast<double>(value));
        }
    }
};

}  // namespace vb
