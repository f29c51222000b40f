#pragma once

namespace Pellow {

// The platform's Google sign-in. This build has no Google client, so nobody is signed in.
class GoogleManager {
public:
    static bool IsLoggedInWithGoogle() { return _loggedIn; }
    static void SetLoggedInWithGoogle(bool on) { _loggedIn = on; }

private:
    static inline bool _loggedIn = false;
};

}  // namespace Pellow
