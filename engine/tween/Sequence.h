#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace vb {

// Tweens and callbacks placed on one timeline, played, looped and eased as a whole.
//   auto s = Tween::NewSequence();
//   s->Append(DOMove(t, a, 0.5f)).Join(DOScale(t, 2.0f, 0.5f)).AppendInterval(0.2f).AppendCallback(Done);
// Tweens given to a sequence leave the manager: the sequence plays them. Build it before it starts.
// Nested tweens start (take their start values) when the timeline first reaches them.
class Sequence : public Tween {
public:
    Sequence() : Tween(0.0f) {}

    // After everything placed so far.
    Sequence& Append(const TweenPtr& tween);
    // At the same time as the last tween or callback placed.
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(float at, const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

protected:
    void ApplyLoop(int loop, float position) override;
    Ease DefaultEase() const override { return Ease::Linear; }

private:
    struct Item {
        TweenPtr tween;
        float start;   // on the sequence's timeline, the nested tween's delay included
        float length;  // of all its loops
        float shown = -1;  // last position it was rendered at (-1: never)
    };
    struct Callback {
        float at;
        std::function<void()> call;
    };
    bool CanChange(const TweenPtr& tween);
    void Place(float at, const TweenPtr& tween);
    void Show(float time, bool forward, bool callbacks);
    void ShowItem(Item& item, float time, bool callbacks);

    std::vector<Item> _items;
    std::vector<Callback> _callbacks;
    float _lastPlaced = 0;
    float _time = -1;  // timeline position last shown (-1: before the start)
    int _loop = -1;
};

}  // namespace vb
