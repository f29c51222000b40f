/*
 * Compares the running application's version with a remote one and, when the remote one is
 * greater, shows a popup that leads to the store. Awake only registers defaults, hides the popup
 * and wires the buttons; the comparison waits for the consent completion event. The remote
 * closable flag decides both whether the close button appears and whether going to the store also
 * closes the popup.
 */
#include "kit/core/popups/BLUpdatePopup.h"

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/tools/AppstoreHandler.h"
#include "kit/core/tools/VersionUtils.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLUpdatePopup);

void BLUpdatePopup::Serialize(vb::FieldIO& io) {
    io("popUp", popUp);
    io("UpdateAppButton", UpdateAppButton);
    io("CloseButton", CloseButton);
}

void BLUpdatePopup::Awake() {
    // The default is the application's own version, which compares as equal, so without a remote
    // value no popup appears.
    BLRemoteConfig::AddDefaultValue(RC_UPDATE_POPUP_ACTIVATED, BLRemoteValue(vb::Application::version()));
    BLRemoteConfig::AddDefaultValue(RC_UPDATE_POPUP_CLOSABLE, BLRemoteValue(int32_t{1}));
    BLUserConsent::OnComplete().Subscribe(this, [this] { ActivatePopup(); });
    if (popUp) popUp->SetActive(false);
    if (CloseButton) CloseButton->gameObject()->SetActive(false);
    if (UpdateAppButton) UpdateAppButton->onClick.AddListener([this] { GoToStore(); });
    if (CloseButton) CloseButton->onClick.AddListener([this] { Close(); });
}

bool BLUpdatePopup::IsAppUpToDate() const {
    return VersionUtils::CompareVersions(vb::Application::version(), BLRemoteConfig::GetStringValue(RC_UPDATE_POPUP_ACTIVATED)) !=
           CompareVersionResult::SecondIsGreater;
}

void BLUpdatePopup::ActivatePopup() {
    vb::GameObject* go = popUp.get();
    // A popup that is already up is left alone, so a repeated consent event does not count a
    // second display.
    if (IsAppUpToDate() || !go || go->activeSelf()) return;
    go->SetActive(true);
    if (CloseButton) CloseButton->gameObject()->SetActive(BLRemoteConfig::GetBooleanValue(RC_UPDATE_POPUP_CLOSABLE));
    BLAnalytics::NewDesignEvent("UpdatePopupDisplayed", 0);
}

void BLUpdatePopup::GoToStore() {
    AppstoreHandler::Instance()->openAppInStore();
    if (BLRemoteConfig::GetBooleanValue(RC_UPDATE_POPUP_CLOSABLE)) Close();
}

void BLUpdatePopup::Close() {
    if (popUp) popUp->SetActive(false);
}

}  // namespace Brightloop
