#include "engine/input/InputScript.h"

#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace vb {

namespace {

bool ReadNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error) {
    _entries.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "input script line " + std::to_string(lineNo) + ": " + why;
        _entries.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string when;
        if (!(in >> when)) continue;
        Entry entry;
        entry.line = lineNo;
        double at = 0;
        if (when == "frame") {
            if (!ReadNumber(in, at) || at < 0 || at != static_cast<double>(static_cast<int64_t>(at)))
                return fail("expected a frame number");
            entry.frame = static_cast<int64_t>(at);
        } else if (when == "t") {
            if (!ReadNumber(in, at) || at < 0) return fail("expected a time in seconds");
            entry.byFrame = false;
            entry.time = at;
        } else {
            return fail("expected 'frame' or 't', found '" + when + "'");
        }
        std::string what;
        if (!(in >> what)) return fail("expected what happens");

        // The optional trailing "finger F".
        auto readFinger = [&](InputEvent& e) -> bool {
            std::string word;
            if (!(in >> word)) return true;
            double f = 0;
            if (word != "finger" || !ReadNumber(in, f) || f < 1) return false;
            e.pointerId = static_cast<int>(f);
            e.mouse = false;
            std::string extra;
            return !(in >> extra);
        };
        auto readPosition = [&](InputEvent& e) -> bool {
            double x = 0, y = 0;
            if (!ReadNumber(in, x) || !ReadNumber(in, y)) return false;
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };

        if (what == "down" || what == "move" || what == "tap") {
            InputEvent e;
            e.type = what == "move" ? InputEvent::Type::PointerMove : InputEvent::Type::PointerDown;
            if (!readPosition(e)) return fail("expected X Y after '" + what + "'");
            if (!readFinger(e)) return fail("expected 'finger N' (N >= 1) or the end of the line");
            entry.events.push_back(e);
            if (what == "tap") {
                InputEvent u = e;
                u.type = InputEvent::Type::PointerUp;
                entry.events.push_back(u);
            }
        } else if (what == "up") {
            InputEvent e;
            e.type = InputEvent::Type::PointerUp;
            std::streampos mark = in.tellg();
            std::string first;
            if (in >> first) {
                if (first == "finger") {
                    in.clear();
                    in.seekg(mark);
                    e.hasPosition = false;
                } else {
                    in.clear();
                    in.seekg(mark);
                    if (!readPosition(e)) return fail("expected X Y or 'finger N' after 'up'");
                }
            } else {
                e.hasPosition = false;
            }
            in.clear();
            if (!readFinger(e)) return fail("expected 'finger N' (N >= 1) or the end of the line");
            entry.events.push_back(e);
        } else if (what == "key" || what == "keydown" || what == "keyup") {
            std::string name;
            KeyCode key = KeyCode::None;
            if (!(in >> name) || !TryParseEnum(name, key, true) || key == KeyCode::None || key == KeyCode::Count)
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
            if (!ReadNumber(in, dx) || !ReadNumber(in, dy)) return fail("expected DX DY after 'scroll'");
            InputEvent e;
            e.type = InputEvent::Type::Scroll;
            e.scroll = {static_cast<float>(dx), static_cast<float>(dy)};
            entry.events.push_back(e);
        } else if (what == "text") {
            std::string rest;
            std::getline(in, rest);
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
    _fed.assign(_entries.size(), false);
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read input script " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    if (!Parse(buffer.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::Feed(int64_t frame, double unscaledTime) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_fed[i]) continue;
        const Entry& e = _entries[i];
        bool due = e.byFrame ? e.frame <= frame : e.time <= unscaledTime + 1e-6;
        if (!due) continue;
        _fed[i] = true;
        for (const InputEvent& ev : e.events) Input::QueueEvent(ev);
    }
}

bool InputScript::finished() const {
    for (bool f : _fed)
        if (!f) return false;
    return true;
}

void InputScript::Rewind() { _fed.assign(_entries.size(), false); }

}  // namespace vb
