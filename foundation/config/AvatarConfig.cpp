/*
 * Serializes the list of avatar hosts and reports entries that are more than a plain name.
 */
#include "foundation/config/AvatarConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(AvatarConfig);

void AvatarConfig::Serialize(vb::FieldIO& io) { io("AvatarHosts", AvatarHosts); }

void AvatarConfig::CheckData(std::vector<std::string>& problems) const {
    // Each bad entry adds its own problem and stays listed; "host:443" fails on its colon.
    for (const std::string& host : AvatarHosts)
        if (host.empty() || host.find_first_of(":/@?#\\ ") != std::string::npos)
            problems.push_back("field 'AvatarHosts': '" + host + "' is not a bare host name");
}

}  // namespace Pellow
