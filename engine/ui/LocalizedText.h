#pragma once
#include <string>

#include "engine/core/Component.h"

namespace vb {

// Shows a localisation term in the Text on the same object, and shows it again whenever the language
// (or the loaded texts) change.
class LocalizedText : public Component {
public:
    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

    const std::string& term() const { return _term; }
    void SetTerm(std::string term);
    void Refresh();

private:
    std::string _term;
    int _listener = 0;
};

}  // namespace vb
