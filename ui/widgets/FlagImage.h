#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Pellow {

// A country's flag drawn as three stripes: the images of its first three children take the flag's
// colours (horizontal or vertical stripes as the flag has them).
class FlagImage : public vb::Component {
public:
    void SetFlag(const std::string& flagName);
    const std::string& Flag() const { return _flag; }

private:
    std::string _flag;
};

}  // namespace Pellow
