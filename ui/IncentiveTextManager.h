#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Ref.h"
#include "ui/IncentiveTexts.h"

namespace vb {
class Transform;
}

namespace Pellow {

class GameController;
class IncentiveText;

// The praise shown over play: flip counts, PERFECT, DUNK or SLAM with a cheer, fever combos and
// cheers. Each kind has its own widget; a new text makes the others transparent (the dunk text
// excepted, which flies on its own), and the latest text wins.
class IncentiveTextManager : public vb::Component {
public:
    static constexpr float kRandomRotationMax = 5.0f;

    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void OnDestroy() override;

    void ShowIncentive();
    void ShowTextIncentive(const std::string& lowerText);
    void ShowTextIncentiveCombo(int combo);
    void ShowFeverIncentiveCombo(const std::string& lowerText);
    void ShowFeverIncentiveCombo(int combo);
    void ShowPerfectIncentive();
    void ShowKillIncentive(int points);
    void ShowDunkIncentive(int combo);
    // At every reset of an attempt: the texts go transparent.
    void OnReset();

    // A cheer from the lists for that count, upper-cased (empty when the list is empty).
    static std::string GetIncentiveText(int points, const IncentiveTexts& texts);

    // What was shown last (kind and lower text), and the scale the widget settles at.
    const std::string& LastKind() const { return _lastKind; }
    const std::string& LastLowerText() const { return _lastLower; }
    float LastScale() const { return _lastScale; }
    IncentiveText* Widget(const std::string& kind) const;

private:
    void CommonShow(IncentiveText* widget, const std::string& upper, const std::string& lower, float m);
    void DunkShow(IncentiveText* widget, const std::string& upper, const std::string& lower, float m);
    void FadeOthers();
    void Note(const char* kind, const std::string& lower, float m);

    vb::Ref<IncentiveText> _incentive;
    vb::Ref<IncentiveText> _textIncentive;
    vb::Ref<IncentiveText> _feverIncentive;
    vb::Ref<IncentiveText> _comboIncentive;
    vb::Ref<IncentiveText> _killIncentive;
    vb::Ref<IncentiveText> _dunkIncentive;
    IncentiveTexts _incentiveTexts;
    IncentiveTexts _dunkIncentiveTexts;
    vb::Ref<vb::Transform> _dunkStart;
    vb::Ref<vb::Transform> _dunkEnd;
    vb::Ref<GameController> _gameController;
    int _resetSubscription = 0;
    std::string _lastKind;
    std::string _lastLower;
    float _lastScale = 1;
    vb::RandomGenerator _wordRandom;
    bool _wordRandomSeeded = false;
};

}  // namespace Pellow
