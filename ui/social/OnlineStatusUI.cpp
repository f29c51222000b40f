/*
 * Keeps a friend's presence line and its two icons up to date. Init takes the profile and draws at
 * once, and a routine then redraws every second so that the wording follows the passing time. Both
 * Init and OnEnable can start that routine, and the handle they share keeps it to one at a time.
 */
#include "ui/social/OnlineStatusUI.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/time/DateTimeUtils.h"
#include "foundation/time/TimeService.h"
#include "online/backend/PellowProfile.h"

namespace Pellow {

VB_COMPONENT(OnlineStatusUI);

void OnlineStatusUI::Serialize(vb::FieldIO& io) {
    io("_onlineIcon", _onlineIcon);
    io("_offlineIcon", _offlineIcon);
    io("_onlineStatus", _onlineStatus);
}

void OnlineStatusUI::OnEnable() {
    if (!_pellowProfile || !_pellowProfile->HasFriendData()) return;
    Refresh();
    if (!vb::IsRunning(_routine)) _routine = vb::StartRoutine(this, RefreshRoutine());
}

void OnlineStatusUI::OnDisable() {
    // Switching the object off ends its routines; the next enable starts a new clock.
    _routine = {};
}

void OnlineStatusUI::Init(std::shared_ptr<PellowProfile> profile) {
    _pellowProfile = std::move(profile);
    Refresh();
    // Init may be called again for a row already on display, as each refresh of a profile row
    // does, so a running routine is left to go on.
    if (isActiveAndEnabled() && _pellowProfile && _pellowProfile->HasFriendData() && !vb::IsRunning(_routine))
        _routine = vb::StartRoutine(this, RefreshRoutine());
}

vb::Routine OnlineStatusUI::RefreshRoutine() {
    for (;;) {
        // The wait comes first because whoever starts the routine has just refreshed.
        co_await vb::WaitForSeconds(1.0f);
        Refresh();
    }
}

std::string OnlineStatusUI::StatusText(const PlayerFriend& data, vb::DateTime now, bool& online) {
    online = data.OnlineNow();
    if (online) return vb::Localization::Get("online");
    const vb::DateTime last = data.LastSeenOnline();
    // The limit itself still counts: 60 minutes since the last sighting gives "online-recently",
    // while 61 gives the "last-online" text followed by the date.
    if (now - last <= vb::TimeSpan::FromMinutes(cRecentMinutes))
        return vb::Localization::FormatText(vb::Localization::Get("online-recently"), {});
    // A date that cannot be worded becomes an empty string, leaving the label alone.
    return vb::Localization::FormatText(vb::Localization::Get("last-online") + " {0}",
                                        {DateTimeUtils::GetPrettyDateLocalized(last).value_or("")});
}

void OnlineStatusUI::Refresh() {
    if (!_pellowProfile || !_pellowProfile->HasFriendData()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    bool online = false;
    // StatusText also sets online, so it must run before the icons are switched.
    const std::string line = StatusText(*_pellowProfile->GetPlayerFriend(), TimeService::TimeNow(), online);
    if (_onlineIcon) _onlineIcon->SetActive(online);
    if (_offlineIcon) _offlineIcon->SetActive(!online);
    if (_onlineStatus) {
        _onlineStatus->SetText(line);
        if (online) _onlineStatus->SetColor({1, 1, 1, 1});
    }
}

bool OnlineStatusUI::ShowsOnlineIcon() const { return _onlineIcon && _onlineIcon->activeSelf(); }

}  // namespace Pellow
