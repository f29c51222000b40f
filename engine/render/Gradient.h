/*
 * Evaluates a colour ramp whose keys must be in ascending time, since Evaluate walks them as
 * stored.
 */
#pragma once
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace vb {

class FieldIO;

// A colour along 0..1 by keys (time, colour), linear between keys, constant outside them.
struct Gradient {
    struct Key {
        float time = 0;
        Color color = Color::white();
        void Serialize(FieldIO& io);
    };
    std::vector<Key> keys;

    Gradient() = default;
    Gradient(const Color& from, const Color& to) : keys{{0, from}, {1, to}} {}
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::white();
        if (t <= keys.front().time) return keys.front().color;
        // Two keys at one time make a hard step: the earlier colour at that time, the later just
        // after.
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                float span = keys[i].time - keys[i - 1].time;
                // Between keys at 0.2 and 0.6, t = 0.3 gives 0.25.
                float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return Color::Lerp(keys[i - 1].color, keys[i].color, f);
            }
        return keys.back().color;
    }
    void Serialize(FieldIO& io);
};

}  // namespace vb
