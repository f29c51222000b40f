#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Pellow {

// Asks for the permission to post notifications when it starts. A desktop needs none: the permission
// counts as granted, so no request is made; each check is recorded.
class NotificationPermission : public vb::Component {
public:
    static constexpr const char* Permission = "android.permission.POST_NOTIFICATIONS";

    void Start() override { InitializeModule(); }

    void InitializeModule();
    // Registers a notification channel; nothing in the game calls it.
    void SetChannel(const std::string& id, const std::string& name, const std::string& description, int importance);

    static bool HasUserAuthorizedPermission(const std::string& permission);
    static int checks() { return _checks; }
    static int requests() { return _requests; }
    static int channels() { return _channels; }

private:
    static inline int _checks = 0;
    static inline int _requests = 0;
    static inline int _channels = 0;
};

}  // namespace Pellow
