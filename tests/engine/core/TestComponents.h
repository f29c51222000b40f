/*
 * Provides a component that logs the engine callbacks it receives, so tests can check which ran,
 * how often and in what order. Its serialized fields give fixtures values and references to load,
 * and CheckData gives the scene check a rule to report.
 */
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"

namespace vb::test {

// Every callback a Recorder receives, as "<object>.<callback>", in order.
std::vector<std::string>& CallLog();
// Matches whole entries, so counting "Child.Awake" does not include "PairChild.Awake".
int CountCalls(const std::string& entry);

class Recorder : public Component {
public:
    int speed = 1;
    std::string label;
    Ref<GameObject> target;
    Ref<Recorder> partner;
    // Not serialized, so only code can set it.
    bool throwInUpdate = false;

    void Serialize(FieldIO& io) override {
        io("speed", speed);
        io("label", label);
        io("target", target);
        io("partner", partner);
    }
    void CheckData(std::vector<std::string>& problems) const override {
        if (speed < 0) problems.push_back("field 'speed': must not be negative");
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Logged before the throw, so a failing update still leaves its entry.
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { CallLog().push_back(name() + "." + what); }
};

}  // namespace vb::test
