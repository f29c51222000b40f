#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

class PellowProfile;

// A yes/no question about one player, reached from the profile popup's options (block, remove): the
// title, a body naming the player and the two answers. "Yes" does the subclass's action; "no" closes.
class PlayerConfirmPopup : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Show(std::shared_ptr<PellowProfile> profile);
    void Init(const std::shared_ptr<PellowProfile>& profile);

protected:
    // Each subclass saves its title and body texts under field names of its own.
    void SerializeTexts(vb::FieldIO& io, const char* titleField, const char* bodyField);
    virtual std::string TitleText() const = 0;
    virtual std::string BodyText(const PellowProfile& profile) const = 0;
    virtual void OnYes() = 0;
    // After the action: the friend chat panel and the profile popup close.
    static void CloseChatAndProfile();

    std::shared_ptr<PellowProfile> _player;

private:
    vb::Ref<vb::Text> _titleText;
    vb::Ref<vb::Text> _bodyText;
    vb::Ref<vb::Text> _yesButtonText;
    vb::Ref<vb::Text> _noButtonText;
    vb::Ref<vb::Button> _yesButton;
    vb::Ref<vb::Button> _noButton;
};

}  // namespace Pellow
