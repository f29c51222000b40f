/*
 * Turns the program's arguments into a filled CommandLine in one pass from left to right, then
 * checks the combinations once every option is known. Bad input does not stop the parse: a problem
 * becomes a sentence in errors and reading goes on, so one run can report several mistakes. A
 * refused number, size, medal or path leaves its setting as it was, so the caller has to look at
 * errors before using the result. The usage text is written by hand apart from the parser, so a
 * new option has to be entered in both.
 */
#include "app/src/CommandLine.h"

#include "hosted/HttpGameBackend.h"

#include <charconv>
#include <limits>

#include "engine/input/InputScript.h"

namespace Velbrook {

// Accepts the text only when all of it is one decimal number. from_chars stops at the first
// character it cannot use, so "12abc" reads as 12 with p short of the end and is refused; an empty
// text, a leading plus or space, or a number too large for long long sets ec. out may already have
// changed when the result is false.
static bool ParseInt(const std::string& text, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        // The reference stays on the option's own element when value moves i on, so later messages
        // still name the option.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // The next argument is taken as the value unless it begins with two dashes. In
            // "--frames --demo" i stays put, so --frames gets an error and --demo is still read as
            // an option. A single dash passes, so "--frames -5" reaches the range check and is
            // refused there.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                c.errors.push_back(a + " needs a value");
                return false;
            }
            out = args[++i];
            return true;
        };
        // A path may not be empty: an empty one would silently mean the default.
        auto path = [&](std::string& out) {
            // Reads into a local first, so out keeps its earlier contents when the value is
            // missing or empty.
            std::string given;
            if (!value(given)) return;
            if (given.empty()) c.errors.push_back(a + " needs a path, not an empty one");
            else out = given;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--check-data") {
            c.checkData = true;
        } else if (a == "--developer") {
            c.developer = true;
        } else if (a == "--demo") {
            c.demo = true;
        } else if (a == "--house-ads") {
            c.houseAds = true;
        } else if (a == "--drive") {
            c.drive = true;
        } else if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--levels") {
            if (value(v)) {
                if (!ParseInt(v, n) || n < 1 || n > 100000)
                    c.errors.push_back("--levels takes a whole number of levels, not \"" + v + "\"");
                else
                    c.autoplayLevels = static_cast<int>(n);
            }
        } else if (a == "--medal") {
            if (value(v)) {
                if (v != "bronze" && v != "silver" && v != "gold")
                    c.errors.push_back("--medal takes bronze, silver or gold, not \"" + v + "\"");
                else
                    c.autoplayMedal = v;
            }
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--frames") {
            if (value(v)) {
                // The upper bound keeps the cast to int exact. Zero is accepted, but the default
                // of -1 cannot be typed.
                if (!ParseInt(v, n) || n < 0 || n > std::numeric_limits<int>::max())
                    c.errors.push_back("--frames takes a whole number of frames, not \"" + v + "\"");
                else
                    c.frames = static_cast<int>(n);
            }
        } else if (a == "--seed") {
            if (value(v)) {
                // The limit is 4294967295, the largest 32-bit value, so a larger seed is refused
                // instead of wrapping in the cast.
                if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFll)
                    c.errors.push_back("--seed takes a whole number, not \"" + v + "\"");
                else
                    c.seed = static_cast<unsigned>(n);
            }
        } else if (a == "--size") {
            if (value(v)) {
                size_t x = v.find('x');
                long long w = 0, h = 0;
                // Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" leaves
                // "1280x2" for the height, which ParseInt refuses. Width and height are set
                // together or not at all.
                if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                    h < 16 || w > 8192 || h > 8192)
                    c.errors.push_back("--size takes WIDTHxHEIGHT in pixels, not \"" + v + "\"");
                else {
                    c.width = static_cast<int>(w);
                    c.height = static_cast<int>(h);
                }
            }
        } else if (a == "--data-dir") {
            path(c.dataDir);
        } else if (a == "--save-dir") {
            path(c.saveDir);
        } else if (a == "--screenshot") {
            path(c.screenshot);
        } else if (a == "--input") {
            path(c.input);
        } else if (a == "--url") {
            value(c.url);
        } else if (a == "--backend") {
            value(c.backend);
            std::string why;
            if (!vb::hosted::HttpGameBackend::AcceptableAddress(c.backend, &why)) c.errors.push_back("--backend: " + why);
        } else {
            c.errors.push_back("unknown option " + a);
        }
    }
    // The driver is a developer's tool for scripted sessions, with nothing else playing.
    if (c.drive) {
        // Tested after the loop, so --drive may stand before or after the options it needs.
        if (!c.developer) c.errors.push_back("--drive is a developer tool: it needs --developer");
        if (!c.headless) c.errors.push_back("--drive runs headless: it needs --headless");
        for (auto [on, name] : {std::pair{c.autoplay, "--autoplay"}, {c.demo, "--demo"}, {!c.input.empty(), "--input"},
                                {!c.screenshot.empty(), "--screenshot"}, {c.checkData, "--check-data"}})
            if (on) c.errors.push_back(std::string("--drive cannot be combined with ") + name);
    }
    // A script that cannot be played is refused before anything starts, naming its line.
    if (!c.input.empty()) {
        // Loaded only to check it: this copy is dropped at the end of the block, and input still
        // holds the path.
        vb::InputScript script;
        std::string error;
        if (!script.Load(c.input, error)) c.errors.push_back("--input: " + error);
    }
    return c;
}

std::string CommandLine::Usage() {
    return "usage: velbrook [options]\n"
           "  (no options)         play in a window (headless demo when there is no display)\n"
           "  --headless           run without a window and print what happened\n"
           "  --frames N           run N frames (headless runs use 1/60 s frames)\n"
           "  --demo               headless: play the demo run\n"
           "  --input FILE         headless: scripted touches\n"
           "  --autoplay           headless: the bot plays from the current level and reports each one\n"
           "  --levels N           with --autoplay: play N levels\n"
           "  --medal M            with --autoplay: flip for bronze, silver or gold (default gold)\n"
           "  --screenshot FILE    render the last frame offscreen to a PNG\n"
           "  --size WxH           window or offscreen frame size (default 720x1280)\n"
           "  --seed N             seed of the game's randomness (default 1)\n"
           "  --check-data         load every asset, scene and prefab and report every error\n"
           "  --data-dir DIR       where data/ is (default: the source tree's data/)\n"
           "  --save-dir DIR       where stored settings live (default: $XDG_DATA_HOME/velbrook)\n"
           "  --developer          developer tools (options panel, log console, design aids)\n"
           "  --house-ads          adverts from the house network, shown in the game window (adverts on)\n"
           "  --url URL            the address the game was opened with (a deep link)\n"
           "  --backend URL        play online with the game server at URL (https, or http on this machine)\n"
           "  --drive              with --headless and --developer: commands on standard input, one a line\n"
           "                       (whoami, rename, add-friend, accept, chat, create-clan, join-clan,\n"
           "                       open-clans, open-profile, wait, quit), one JSON answer a line\n";
}

}  // namespace Velbrook
