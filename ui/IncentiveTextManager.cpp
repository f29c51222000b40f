#include "ui/IncentiveTextManager.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(IncentiveTextManager);

void IncentiveTextManager::ShowPerfectIncentive() {
    _lastKind = "perfect";
    _lastLower = "PERFECT!";
}

void IncentiveTextManager::ShowDunkIncentive(int) {
    _lastKind = "dunk";
    _lastLower = "DUNK!";
}

void IncentiveTextManager::ShowTextIncentive(const std::string& lowerText) {
    _lastKind = "text";
    _lastLower = lowerText;
}

void IncentiveTextManager::ShowFeverIncentiveCombo(int combo) {
    _lastKind = "fever";
    _lastLower = "x" + std::to_string(combo);
}

void IncentiveTextManager::ShowIncentive() {
    _lastKind = "general";
    _lastLower.clear();
}

}  // namespace Pellow
