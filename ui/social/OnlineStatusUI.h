#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

class PellowProfile;
class PlayerFriend;

// A friend's presence line: online, online recently, or when last online; refreshed once a second
// while enabled. Profiles without friend data hide it.
class OnlineStatusUI : public vb::Component {
public:
    // Up to this long since the last sighting counts as "online recently".
    static constexpr int cRecentMinutes = 60;

    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(std::shared_ptr<PellowProfile> profile);
    void Refresh();
    vb::Routine RefreshRoutine();

    // The line for the friend at `now`; `online` tells which icon shows.
    static std::string StatusText(const PlayerFriend& data, vb::DateTime now, bool& online);

    vb::Text* StatusLine() const { return _onlineStatus.get(); }
    bool ShowsOnlineIcon() const;

private:
    vb::Ref<vb::GameObject> _onlineIcon;
    vb::Ref<vb::GameObject> _offlineIcon;
    vb::Ref<vb::Text> _onlineStatus;
    std::shared_ptr<PellowProfile> _pellowProfile;
    vb::RoutineHandle _routine;
};

}  // namespace Pellow
