#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace vb {

// A timeline of touches, moves, releases and keys for headless runs (`velbrook --input FILE`).
//
// One happening per line; '#' starts a comment; blank lines are skipped. A line starts with when it
// happens, then what:
//   frame N ...      at the start of frame N (the first frame is 0)
//   t S ...          at the start of the first frame whose unscaled time (seconds, after the frame's
//                    own time is added) reaches S
// What (positions in screen pixels, origin bottom-left, y up; `finger F` is a touch without the mouse,
// otherwise the mouse's left button, which is also touch 0):
//   down X Y [finger F]      press
//   move X Y [finger F]      move a pressed finger (or the mouse)
//   up [X Y] [finger F]      release (where the finger last was, unless given)
//   tap X Y [finger F]       press, and release in the next frame
//   key NAME                 press a key, release it in the next frame (names as KeyCode, any case:
//   keydown NAME             escape, space, leftshift, a, alpha1, uparrow ...)
//   keyup NAME
//   scroll DX DY             mouse wheel
//   text WORDS...            typed characters (the rest of the line)
// Example:
//   frame 10 down 540 960
//   frame 20 move 540 700
//   t 0.5 up
//   frame 40 key escape
// Limits (a line outside them is refused with its number): frames 0 to kMaxFrame, times 0 to
// kMaxSeconds, fingers 1 to kMaxFinger, positions and scrolls within kMaxPixels of 0, no NaN or
// infinity anywhere; a script of at most kMaxBytes.
class InputScript {
public:
    static constexpr int64_t kMaxFrame = 2147483647;
    static constexpr double kMaxSeconds = 1e7;
    static constexpr int64_t kMaxFinger = 100;
    static constexpr double kMaxPixels = 1e6;
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    struct Entry {
        bool byFrame = true;
        int64_t frame = 0;
        double time = 0;
        int line = 0;
        std::vector<InputEvent> events;
    };

    // False with `error` naming the line when the text is malformed (or larger than kMaxBytes).
    bool Parse(const std::string& text, std::string& error);
    // False with the reason for a folder, a file that cannot be read, one larger than kMaxBytes (a
    // device that never ends) or a malformed script.
    bool Load(const std::string& path, std::string& error);

    // Queues into Input everything due at this frame and time that has not been queued yet.
    void Feed(int64_t frame, double unscaledTime);
    // Nothing is left to feed.
    bool finished() const;
    void Rewind();

    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
    std::vector<bool> _fed;
};

}  // namespace vb
