#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace vb {
class Texture2D;
}

namespace vb::hosted {

// How a sign-in to the social network ended: with an access token, cancelled by the player (or with
// no token), or with an error (its text and the kit's raw answer, which never carry the token).
struct SocialLoginResult {
    enum class Outcome { Token, Cancelled, Error };
    Outcome outcome = Outcome::Cancelled;
    std::string accessToken;
    std::string error;
    std::string rawResult;
};

// The answer of a social-network request: its JSON body, or the picture it sent; an error otherwise.
struct SocialGraphResult {
    std::string error;
    Json json;
    std::shared_ptr<vb::Texture2D> texture;
};

// The social network's client kit: initialisation, sign-in with read permissions, the player's access
// token, requests about the signed-in player and sign-out. Every answer comes on the main thread. The
// program ships with the offline kit: it initialises, and every sign-in ends cancelled.
class SocialNetworkKit {
public:
    virtual ~SocialNetworkKit() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the initialisation; `onInitComplete` runs once it has ended.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    // The app came to the front (the kit counts activations).
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> onResult) = 0;
    // The token of the current sign-in; nothing when signed out.
    virtual std::optional<std::string> CurrentAccessToken() const = 0;
    // A request about the signed-in player, e.g. "/me?fields=first_name".
    virtual void Get(const std::string& query, std::function<void(const SocialGraphResult&)> onResult) = 0;
    virtual void LogOut() = 0;

    // The kit the game talks to: the offline one unless another was set.
    static SocialNetworkKit& Instance();
    // Nothing: back to the offline kit.
    static void SetInstance(SocialNetworkKit* kit);
};

}  // namespace vb::hosted
