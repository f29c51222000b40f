#include "ui/IncentiveText.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(IncentiveText);

void IncentiveText::Init(const std::string& lowerText, const std::string& upperText) {
    _lowerText = lowerText;
    _upperText = upperText;
}

void IncentiveText::SetAlpha(float alpha) { _alpha = alpha; }

}  // namespace Pellow
