#pragma once
#include <cstdio>
#include <string>

#include "engine/core/EngineModule.h"

namespace Velbrook {

// Records, for each level's first attempt, where the player's figure's pelvis and its held ball are
// after each of the attempt's first fixed steps, to the bit (hexadecimal floats), so that two runs can
// be compared: a level that plays the same whatever came before it gives the same lines. One line a
// step: "<level key> <campaign level> <step> <pelvis x y z> <ball x y z>". With `dumpBodies`, each
// step also lists every rigid body and every transform of the figure (for finding what differs): of
// every level, or with `bodiesOf` of the level of that key only.
class AttemptTrace : public vb::EngineModule {
public:
    ~AttemptTrace() override;
    // Starts writing to `path` (a run's trace); false when the file cannot be written.
    bool Open(const std::string& path, int steps = 120, bool dumpBodies = false, const std::string& bodiesOf = {});
    void AfterFixedStep() override;
    void OnEngineReset() override;

private:
    void DumpBodies(const std::string& prefix);

    std::FILE* _out = nullptr;
    int _steps = 120;
    bool _dumpBodies = false;
    std::string _bodiesOf;
    std::string _key;
    int _attemptsSeen = 0;
    int _stepInAttempt = -1;  // -1: not recording
    std::string _prefix;
};

}  // namespace Velbrook
