#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace Pellow {

// Counts the time the game has been played, over every run on this device: each frame adds its real
// duration to a total that starts from the stored one ("Pellow-TotalSecondsPlayed", whole seconds).
// Asking for the total stores it; so does the end of the run. Registered as a service while it lives.
class TimeTracker : public vb::Component {
public:
    static constexpr const char* cTotalSecondsPlayedKey = "Pellow-TotalSecondsPlayed";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whole seconds played over all runs; stores them.
    int64_t GetTotalSecondsPlayed();
    // Reads the stored total again, dropping what this run has counted since it was last stored.
    void Init();

private:
    void Store() const;

    double _totalSecondsPlayed = 0;
};

}  // namespace Pellow
