/*
 * Holds a sign-in option's state, read from JSON by name or number.
 */
#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// How a sign-in option behaves.
struct TDNativeFeatureState {
    enum class SignInState { AttemptSignIn = 0, UserSignIn = 1, ConnectOnly = 2, Disabled = 3 };

    // An option with no state in the data is left to the user and not attempted automatically.
    SignInState State = SignInState::UserSignIn;

    void Serialize(vb::FieldIO& io) { io("State", State); }
};
VB_ENUM_NAMES(TDNativeFeatureState::SignInState, {TDNativeFeatureState::SignInState::AttemptSignIn, "AttemptSignIn"},
              {TDNativeFeatureState::SignInState::UserSignIn, "UserSignIn"},
              {TDNativeFeatureState::SignInState::ConnectOnly, "ConnectOnly"},
              {TDNativeFeatureState::SignInState::Disabled, "Disabled"})

}  // namespace Pellow
