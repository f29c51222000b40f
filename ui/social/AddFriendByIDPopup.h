#pragma once
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/errors/PellowError.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class InputField;
}  // namespace vb

namespace Pellow {

// Sends a friend request to the player id typed (as typed), and names each refusal.
class AddFriendByIDPopup : public Popup {
public:
    static constexpr int cMinIdLength = 3;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Show() override;
    void ClanInvite(bool clanInvite) { _clanInvite = clanInvite; }
    void OnInputChanged();
    void OnSubmit();

    // The term that names a refused request's game code; a backend failure finds nobody.
    static std::string TermOf(const std::optional<PellowErrorCode>& code);

    vb::InputField* PlayerIDInput() const { return _playerIDInput.get(); }
    vb::Button* SubmitButton() const { return _submitButton.get(); }

private:
    vb::Ref<vb::InputField> _playerIDInput;
    vb::Ref<vb::Button> _submitButton;
    vb::Ref<vb::Button> _closeButton;
    bool _clanInvite = false;
};

}  // namespace Pellow
