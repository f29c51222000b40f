#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace Pellow {

// Where avatar pictures may be downloaded from. A player sets their own picture's address, and every
// player who sees them fetches it, so only listed hosts are asked (over https; plain http only to a
// listed 127.0.0.1, which tests use).
class AvatarConfig : public vb::DataAsset {
public:
    static constexpr const char* cAssetName = "AvatarConfig";

    // Host names, compared without case; no scheme, port or path.
    std::vector<std::string> AvatarHosts;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
