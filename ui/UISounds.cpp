/*
 * Sends sound and haptic requests on to the engine and the vibration controller, and notes each in
 * two static lists that share an index: name and pitch. The note is made first, so a request
 * counts even when no vibration controller is registered.
 */
#include "ui/UISounds.h"

#include <algorithm>

#include "engine/audio/SoundManager.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/services/Service.h"

namespace Pellow {

using ServiceLocator::Service;

void UISounds::Play(const std::string& group, float pitch) {
    _played.push_back(group);
    _pitches.push_back(pitch);
    vb::SoundManager::Play(group, 1.0f, pitch);
}

// The zero pitch keeps both lists the same length, which Pitches depends on to pair entries by
// index.
void UISounds::ButtonVibration() {
    _played.push_back("haptic:Button");
    _pitches.push_back(0);
    if (auto* v = Service<VibrationController>::Get()) v->ButtonVibration();
}
void UISounds::SmallVibration() {
    _played.push_back("haptic:Small");
    _pitches.push_back(0);
    if (auto* v = Service<VibrationController>::Get()) v->SmallVibration();
}
void UISounds::MediumVibration() {
    _played.push_back("haptic:Medium");
    _pitches.push_back(0);
    if (auto* v = Service<VibrationController>::Get()) v->MediumVibration();
}
void UISounds::LargeVibration() {
    _played.push_back("haptic:Large");
    _pitches.push_back(0);
    if (auto* v = Service<VibrationController>::Get()) v->LargeVibration();
}

// Matches the full recorded name, so haptics need their "haptic:" prefix.
int UISounds::Count(const std::string& name) {
    return static_cast<int>(std::count(_played.begin(), _played.end(), name));
}

std::vector<float> UISounds::Pitches(const std::string& group) {
    std::vector<float> out;
    for (size_t i = 0; i < _played.size() && i < _pitches.size(); ++i)
        if (_played[i] == group) out.push_back(_pitches[i]);
    return out;
}

}  // namespace Pellow
