#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Pellow {

// An animated two-line text on the in-level screen (a small upper line over a large lower one).
class IncentiveText : public vb::Component {
public:
    void Init(const std::string& lowerText, const std::string& upperText);
    void SetAlpha(float alpha);

    const std::string& LowerText() const { return _lowerText; }
    const std::string& UpperText() const { return _upperText; }
    float Alpha() const { return _alpha; }

private:
    std::string _lowerText;
    std::string _upperText;
    float _alpha = 1;
};

}  // namespace Pellow
