/*
 * Parses a text timeline of input into entries and plays them into Input as their frame or time
 * arrives. Load reads a file with a size cap and hands the text to Parse, which builds one entry
 * per meaningful line, each holding the events to queue together. Feed is then called once per
 * frame and marks what it has queued in _fed, a list of flags parallel to _entries. Rewind clears
 * those flags so that the same entries can play again.
 */
#include "engine/input/InputScript.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace vb {

namespace {

// A finite number (no NaN, no infinity) that is the whole word.
bool ReadNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        size_t used = 0;
        // stod stops at the first character it cannot use, so "12px" gives used = 2 against a size
        // of 4 and is refused. It does accept "inf" and "nan", hence the isfinite test.
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        // stod throws on a word that is no number and on one too large for a double; both count as
        // malformed.
        return false;
    }
}

// A whole number in [low, high].
bool ReadWhole(std::istringstream& in, double low, double high, int64_t& out) {
    double value = 0;
    // The range is checked before the cast below, so the value fits int64_t. 2.5 is refused
    // because its floor is 2, while "1e3" passes as 1000.
    if (!ReadNumber(in, value) || value < low || value > high || value != std::floor(value)) return false;
    out = static_cast<int64_t>(value);
    return true;
}

}  // namespace

// Replaces whatever was parsed before. On failure the script is left with no entries, so nothing
// of a half-read text can play.
bool InputScript::Parse(const std::string& text, std::string& error) {
    _entries.clear();
    _fed.clear();
    if (text.size() > kMaxBytes) {
        error = "input script is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Reads lineNo by reference, so it reports the line being parsed at the time of the call. It
    // returns false so that callers can write "return fail(...)".
    auto fail = [&](const std::string& why) {
        error = "input script line " + std::to_string(lineNo) + ": " + why;
        _entries.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        // Comments are cut before the line is split into words, so the words of a "text" action
        // cannot contain '#' either.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string when;
        if (!(in >> when)) continue;
        Entry entry;
        entry.line = lineNo;
        double at = 0;
        if (when == "frame") {
            if (!ReadWhole(in, 0, kMaxFrame, entry.frame))
                return fail("expected a frame number from 0 to " + std::to_string(kMaxFrame));
        } else if (when == "t") {
            if (!ReadNumber(in, at) || at < 0 || at > kMaxSeconds)
                return fail("expected a time in seconds from 0 to " + std::to_string(static_cast<int64_t>(kMaxSeconds)));
            entry.byFrame = false;
            entry.time = at;
        } else {
            return fail("expected 'frame' or 't', found '" + when + "'");
        }
        std::string what;
        if (!(in >> what)) return fail("expected what happens");

        // The optional trailing "finger F".
        auto readFinger = [&](InputEvent& e) -> bool {
            // No further word is a success and leaves the event as the mouse with touch 0. "finger
            // 2" sets pointer 2 without the mouse; anything after the number is an error.
            std::string word;
            if (!(in >> word)) return true;
            int64_t f = 0;
            if (word != "finger" || !ReadWhole(in, 1, kMaxFinger, f)) return false;
            e.pointerId = static_cast<int>(f);
            e.mouse = false;
            std::string extra;
            return !(in >> extra);
        };
        auto readPosition = [&](InputEvent& e) -> bool {
            double x = 0, y = 0;
            if (!ReadNumber(in, x) || !ReadNumber(in, y) || std::abs(x) > kMaxPixels || std::abs(y) > kMaxPixels)
                return false;
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };

        if (what == "down" || what == "move" || what == "tap") {
            InputEvent e;
            e.type = what == "move" ? InputEvent::Type::PointerMove : InputEvent::Type::PointerDown;
            if (!readPosition(e)) return fail("expected X Y after '" + what + "'");
            if (!readFinger(e)) return fail("expected 'finger N' (N from 1 to " + std::to_string(kMaxFinger) + ") or the end of the line");
            entry.events.push_back(e);
            if (what == "tap") {
                // Both events are queued in the same Feed; Input itself holds the release back
                // until the next frame.
                InputEvent u = e;
                u.type = InputEvent::Type::PointerUp;
                entry.events.push_back(u);
            }
        } else if (what == "up") {
            InputEvent e;
            e.type = InputEvent::Type::PointerUp;
            // What follows "up" is optional, so one word is read to see which form this is, and
            // the stream then returns to this mark.
            std::streampos mark = in.tellg();
            std::string first;
            if (in >> first) {
                if (first == "finger") {
                    in.clear();
                    in.seekg(mark);
                    // readFinger reads the word "finger" itself, so the stream goes back before
                    // it. With no position given, the release happens where the finger last was.
                    e.hasPosition = false;
                } else {
                    in.clear();
                    in.seekg(mark);
                    // The word was not "finger", so it has to be X; after the rewind both
                    // coordinates are read from the start.
                    if (!readPosition(e)) return fail("expected X Y or 'finger N' after 'up'");
                }
            } else {
                e.hasPosition = false;
            }
            // A bare "up" leaves the stream in a failed state; once cleared, readFinger finds the
            // plain end of the line and accepts it.
            in.clear();
            if (!readFinger(e)) return fail("expected 'finger N' (N from 1 to " + std::to_string(kMaxFinger) + ") or the end of the line");
            entry.events.push_back(e);
        } else if (what == "key" || what == "keydown" || what == "keyup") {
            std::string name;
            KeyCode key = KeyCode::None;
            // Names only: a number or a list of names is no key.
            bool named = in >> name && !name.empty() && name.find(',') == std::string::npos &&
                         !std::isdigit(static_cast<unsigned char>(name[0])) && name[0] != '-' && name[0] != '+';
            // The range test refuses "none", which is in the KeyCode name table but is not a key.
            if (!named || !TryParseEnum(name, key, true) || static_cast<int>(key) <= static_cast<int>(KeyCode::None) ||
                static_cast<int>(key) >= static_cast<int>(KeyCode::Count))
                return fail("unknown key '" + name + "'");
            InputEvent e;
            e.key = key;
            e.type = what == "keyup" ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown;
            entry.events.push_back(e);
            if (what == "key") {
                e.type = InputEvent::Type::KeyUp;
                entry.events.push_back(e);
            }
        } else if (what == "scroll") {
            double dx = 0, dy = 0;
            if (!ReadNumber(in, dx) || !ReadNumber(in, dy) || std::abs(dx) > kMaxPixels || std::abs(dy) > kMaxPixels)
                return fail("expected DX DY after 'scroll'");
            InputEvent e;
            e.type = InputEvent::Type::Scroll;
            e.scroll = {static_cast<float>(dx), static_cast<float>(dy)};
            entry.events.push_back(e);
        } else if (what == "text") {
            std::string rest;
            std::getline(in, rest);
            // Drops only the one space that separates the action from its words; further leading
            // spaces are typed, so two spaces before "hi" give " hi".
            if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = rest;
            entry.events.push_back(e);
        } else {
            return fail("unknown action '" + what + "'");
        }
        _entries.push_back(std::move(entry));
    }
    // One flag per entry; Feed indexes both lists together, so their sizes must match.
    _fed.assign(_entries.size(), false);
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    // The error_code overload does not throw. A missing path simply counts as no folder and is
    // reported when the open fails.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "input script " + path + " is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read input script " + path;
        return false;
    }
    // At most one byte past the limit: a device that never ends (/dev/zero) is refused, not read.
    std::string text(kMaxBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, which sets eof and fail but not bad.
    // Only bad means a real read error; gcount then tells how many bytes arrived.
    if (file.bad()) {
        error = "cannot read input script " + path;
        return false;
    }
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaxBytes) {
        error = "input script " + path + " is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Scans the entries in script order, so lines due in the same frame are queued as written. Due
// means reached or passed: if frames were skipped, an entry for frame 10 is still queued at frame
// 12.
void InputScript::Feed(int64_t frame, double unscaledTime) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_fed[i]) continue;
        const Entry& e = _entries[i];
        // The small margin absorbs rounding in summed frame times: "t 0.5" is due at 0.4999995
        // rather than a frame later.
        bool due = e.byFrame ? e.frame <= frame : e.time <= unscaledTime + 1e-6;
        if (!due) continue;
        _fed[i] = true;
        for (const InputEvent& ev : e.events) Input::QueueEvent(ev);
    }
}

// A script with no entries counts as finished.
bool InputScript::finished() const {
    for (bool f : _fed)
        if (!f) return false;
    return true;
}

void InputScript::Rewind() { _fed.assign(_entries.size(), false); }

}  // namespace vb
