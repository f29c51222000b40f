#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

namespace vb {

// How a tweened type moves: the change from start to end, the value part-way along it, and adding
// changes (relative ends, incremental loops). Linear for numbers, vectors and colours.
template <class T> struct TweenValue {
    static T Change(const T& from, const T& to) { return to - from; }
    static T At(const T& base, const T& change, float t) { return base + change * t; }
    static T Add(const T& a, const T& change) { return a + change; }
    static T Repeat(const T& change, int times) { return change * static_cast<float>(times); }
};

// Rotations turn the shortest way (slerp); a change is the rotation applied on top of the start.
template <> struct TweenValue<Quaternion> {
    static Quaternion Change(const Quaternion& from, const Quaternion& to) {
        Quaternion c = Quaternion::Normalize(Quaternion::Inverse(from.normalized()) * to);
        return c.w < 0 ? Quaternion{-c.x, -c.y, -c.z, -c.w} : c;
    }
    static Quaternion At(const Quaternion& base, const Quaternion& change, float t) {
        return base * Quaternion::SlerpUnclamped(Quaternion::identity(), change, t);
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& change) { return a * change; }
    static Quaternion Repeat(const Quaternion& change, int times) {
        float angle;
        Vector3 axis;
        change.ToAngleAxis(angle, axis);
        return Quaternion::AngleAxis(angle * static_cast<float>(times), axis);
    }
};

// A tween of one value reached through a getter and a setter.
template <class T> class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Ops = TweenValue<T>;

    Tweener(Getter getter, Setter setter, const T& endValue, float duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

    // The end value is an offset from the value at the start.
    Tweener& SetRelative(bool relative = true) {
        if (!started() && !_captured) _relative = relative;
        return *this;
    }
    // Plays from the given end value back to the current one; jumps there at once.
    Tweener& From(bool relative = false) { return From(_end, relative); }
    Tweener& From(const T& fromValue, bool relative = false) {
        if (started() || _captured) return *this;
        T current = _getter();
        _start = relative ? Ops::Add(current, fromValue) : fromValue;
        _end = current;
        _captured = true;
        _setter(_start);
        return *this;
    }

    const T& startValue() const { return _start; }
    const T& endValue() const { return _end; }

protected:
    void Startup() override {
        if (!_captured) {
            _start = _getter();
            if (_relative) _end = Ops::Add(_start, _end);
            _captured = true;
        }
        _change = Ops::Change(_start, _end);
    }
    void ApplyLoop(int loop, float position) override {
        T base = _start;
        if (loopType() == LoopType::Incremental && loop > 0) base = Ops::Add(_start, Ops::Repeat(_change, loop));
        _setter(Ops::At(base, _change, EasedFraction(loop, position)));
    }

private:
    Getter _getter;
    Setter _setter;
    T _start{}, _end{}, _change{};
    bool _relative = false, _captured = false;
};

template <class T>
std::shared_ptr<Tweener<T>> Tween::To(std::type_identity_t<std::function<T()>> getter,
                                      std::type_identity_t<std::function<void(const T&)>> setter,
                                      const T& endValue, float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    Register(t);
    return t;
}

template <class T> std::shared_ptr<Tweener<T>> Tween::ToField(T& field, const T& endValue, float duration) {
    T* f = &field;
    return To<T>([f] { return *f; }, [f](const T& v) { *f = v; }, endValue, duration);
}

}  // namespace vb
