/*
 * Turns a line of a driving script into a DriveCommand, or into a reason for refusing it, and
 * builds the JSON answers. Parse judges the line as a whole first, then takes words off its front:
 * the verb picks the argument rules, and text left over at the end is an error. The two name
 * tables tie the script's spellings to the enums, and EventName reads the event table the other
 * way. DriveFailure goes through DriveAnswer, so both kinds of answer have the same shape.
 */
#include "app/src/DriveCommand.h"

#include <charconv>
#include <vector>

namespace Velbrook {

namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t code = 0, least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // The length bits are masked off the lead byte, and `least` is the smallest code that
            // needs this length. C3 A9 gives 0x03 << 6 | 0x29 = 0xE9 and passes; C0 AF gives 0x2F,
            // below 0x80, and is refused as overlong.
            extra = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;  // cut short
        for (size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            code = (code << 6) | (b & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

struct Verbs {
    const char* name;
    DriveCommand::Verb verb;
};
constexpr Verbs kVerbs[] = {
    {"whoami", DriveCommand::Verb::Whoami},         {"rename", DriveCommand::Verb::Rename},
    {"add-friend", DriveCommand::Verb::AddFriend},  {"accept", DriveCommand::Verb::Accept},
    {"chat", DriveCommand::Verb::Chat},             {"create-clan", DriveCommand::Verb::CreateClan},
    {"join-clan", DriveCommand::Verb::JoinClan},    {"open-clans", DriveCommand::Verb::OpenClans},
    {"open-profile", DriveCommand::Verb::OpenProfile}, {"wait", DriveCommand::Verb::Wait},
    {"quit", DriveCommand::Verb::Quit},
};

struct Events {
    const char* name;
    DriveCommand::Event event;
};
constexpr Events kEvents[] = {
    {"invite", DriveCommand::Event::Invite},   {"accepted", DriveCommand::Event::Accepted},
    {"chat", DriveCommand::Event::Chat},       {"badge", DriveCommand::Event::Badge},
    {"clan-notice", DriveCommand::Event::ClanNotice},
};

// Reads words off the front of a line; what is left is the rest of the line as written.
class Words {
public:
    explicit Words(std::string_view line) : _rest(line) {}
    std::string_view Next() {
        SkipSpaces();
        size_t end = _rest.find(' ');
        std::string_view word = _rest.substr(0, end);
        // At the last word `end` is npos, which substr takes as "up to the end" but remove_prefix
        // must not be given.
        _rest.remove_prefix(end == std::string_view::npos ? _rest.size() : end);
        return word;
    }
    // Leading spaces go, trailing ones stay in the argument. With nothing but spaces left the
    // result is empty, which `need` turns into an error.
    std::string_view Rest() {
        SkipSpaces();
        std::string_view rest = _rest;
        _rest = {};
        return rest;
    }
    bool Done() {
        SkipSpaces();
        return _rest.empty();
    }

private:
    void SkipSpaces() {
        while (!_rest.empty() && _rest.front() == ' ') _rest.remove_prefix(1);
    }
    std::string_view _rest;
};

}  // namespace

const char* DriveCommand::EventName(Event event) {
    for (const Events& e : kEvents)
        if (e.event == event) return e.name;
    return "?";
}

std::optional<DriveCommand> DriveCommand::Parse(std::string_view line, std::string& error) {
    error.clear();
    // Length is judged first: DriveInput hands an overlong line over cut to 4097 bytes, perhaps
    // inside a character, and the reason would otherwise read as bad UTF-8.
    if (line.size() > cMaxLineBytes) {
        error = "the line is longer than " + std::to_string(cMaxLineBytes) + " bytes";
        return std::nullopt;
    }
    if (!ValidUtf8(line)) {
        error = "the line is not UTF-8 text";
        return std::nullopt;
    }
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
    // characters. A tab is refused too, which leaves the space as the separator.
    for (char ch : line)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
            error = "the line holds a control character";
            return std::nullopt;
        }
    Words words(line);
    DriveCommand c;
    c.name = std::string(words.Next());
    if (c.name.empty()) {
        error = "an empty line";
        return std::nullopt;
    }
    // The verb field starts as Whoami, so its value alone cannot tell a match from an unknown
    // word.
    bool known = false;
    for (const Verbs& v : kVerbs)
        if (c.name == v.name) c.verb = v.verb, known = true;
    if (!known) {
        error = "unknown command";
        return std::nullopt;
    }
    auto need = [&](std::string& out, std::string_view value, const char* what) {
        if (value.empty()) {
            error = c.name + " needs " + what;
            return false;
        }
        out = std::string(value);
        return true;
    };
    bool ok = true;
    switch (c.verb) {
        case Verb::Whoami:
        case Verb::OpenClans:
        case Verb::Quit: break;
        case Verb::Rename: ok = need(c.text, words.Rest(), "a name"); break;
        case Verb::JoinClan: ok = need(c.text, words.Rest(), "a clan's name"); break;
        case Verb::AddFriend:
        case Verb::Accept:
        case Verb::OpenProfile: ok = need(c.id, words.Next(), "a player's id"); break;
        case Verb::Chat:
            // Without a text the chat is opened and read; with one the text is sent too.
            ok = need(c.id, words.Next(), "a player's id");
            if (ok) c.text = std::string(words.Rest());
            break;
        case Verb::CreateClan:
            // The clan's name is a single word and the description is what follows: "create-clan
            // Foxes We play daily" gives clan "Foxes" and text "We play daily". The && stops at a
            // missing name, so its reason is not overwritten.
            ok = need(c.clan, words.Next(), "a clan's name") && need(c.text, words.Rest(), "a description");
            break;
        case Verb::Wait: {
            std::string kind;
            if (!(ok = need(kind, words.Next(), "what to wait for"))) break;
            bool found = false;
            for (const Events& e : kEvents)
                if (kind == e.name) c.event = e.event, found = true;
            if (!found) {
                error = "wait: unknown event \"" + kind + "\"";
                return std::nullopt;
            }
            if (c.event == Event::Badge) {
                std::string_view n = words.Next();
                auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), c.count);
                // The whole word must be the number: "12x" stops before its end, "+5" does not
                // parse, and "-1" parses but falls outside the range.
                if (n.empty() || ec != std::errc() || end != n.data() + n.size() || c.count < 0 || c.count > 9999) {
                    error = "wait badge needs a count from 0 to 9999";
                    return std::nullopt;
                }
            }
            break;
        }
    }
    if (!ok) return std::nullopt;
    // Catches surplus words after fixed arguments, as in "accept 123 now". Verbs that took Rest()
    // have emptied the line and pass.
    if (!words.Done()) {
        error = c.name + " takes no more than its arguments";
        return std::nullopt;
    }
    return c;
}

std::string DriveAnswer(const std::string& cmd, bool ok, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["cmd"] = cmd;
    line["ok"] = ok;
    for (auto& [key, value] : fields.items()) line[key] = value;
    // Without indentation, and with line breaks inside strings escaped, the answer stays on one
    // line whatever text it carries.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DriveFailure(const std::string& cmd, const std::string& error, nlohmann::json fields) {
    fields["error"] = error;
    return DriveAnswer(cmd, false, std::move(fields));
}

}  // namespace Velbrook
