#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Pellow {

// The praise shown over play: PERFECT, DUNK or SLAM with the combo, fever combos and cheers.
class IncentiveTextManager : public vb::Component {
public:
    void ShowPerfectIncentive();
    void ShowDunkIncentive(int combo);
    void ShowTextIncentive(const std::string& lowerText);
    void ShowFeverIncentiveCombo(int combo);
    void ShowIncentive();

    // What was asked last (kind and lower text), for the screen and its readers.
    const std::string& LastKind() const { return _lastKind; }
    const std::string& LastLowerText() const { return _lastLower; }

private:
    std::string _lastKind;
    std::string _lastLower;
};

}  // namespace Pellow
