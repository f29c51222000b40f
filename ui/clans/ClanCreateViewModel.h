/*
 * Holds the draft of a new clan as plain members beside the widgets that display it, so the
 * accessors can read the draft without touching a widget. Widgets are held through vb::Ref, while
 * the chosen badge config and the two services are raw pointers that start null. The form is
 * opened by FindClansViewModel, which pushes it to the top of the main view stack and then calls
 * Show.
 */
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "online/social/ClanType.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Image;
class InputField;
class Text;
}  // namespace vb

namespace Pellow {

class ClanBadge;
class ClanBadgeConfig;
class ClanConfig;
class ClansService;
class UIService;

// The clan creation form: title, description, badge (from the badge chooser), who may join (open, on
// application, private) and the level a member needs. The create button looks disabled until both
// texts are given.
class ClanCreateViewModel : public Popup {
public:
    // _createButtonState is a std::string, so comparing it with these constants compares text. It
    // starts empty and equals neither of them until a state is first stored.
    static constexpr const char* cDisabledState = "Disabled";
    static constexpr const char* cEnabledState = "Enabled";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    void Show() override;
    void SetDefaults();
    void OpenClanBadgeSelectPopup();
    void ClanBadgeSelected(ClanBadge* badge);
    void OnClanTitleEntered();
    void OnClanDescriptionEntered();
    void ClanTypeOpenSelected();
    void ClanTypeOnApplicationSelected();
    void ClanTypeOnPrivateSelected();
    void ClanRequiredLevelIncrease();
    void ClanRequiredLevelDecrease();
    void OnCreateClanPressed();
    void OnCancelPressed();

    // Null while no badge config has been stored, so callers have to test it.
    ClanBadgeConfig* SelectedBadgeConfig() const { return _selectedBadgeConfig; }
    ClanType SelectedClanType() const { return _selectedClanType; }
    int ClanRequiredLevel() const { return _clanRequiredLevel; }
    const std::string& CreateButtonState() const { return _createButtonState; }
    // Returned by reference: the text changes under the caller when the member is next written, so
    // copy it to keep it.
    const std::string& ClanTitle() const { return _clanTitle; }
    const std::string& ClanDescription() const { return _clanDescription; }
    vb::InputField* TitleField() const { return _clanTitleInputField.get(); }
    vb::InputField* DescriptionField() const { return _clanDescriptionInputField.get(); }
    vb::Text* RequiredLevelText() const { return _clanRequiredLevelText.get(); }
    ClanBadge* Badge() const { return _clanBadge.get(); }
    vb::Image* TypeImage(ClanType type) const;

private:
    void PaintTypes();
    void PlayCreateButtonState(const char* state);
    void ShowLevel();
    ClanConfig* Limits() const;

    ClanBadgeConfig* _selectedBadgeConfig = nullptr;
    vb::Ref<vb::InputField> _clanTitleInputField;
    vb::Ref<vb::InputField> _clanDescriptionInputField;
    vb::Ref<ClanBadge> _clanBadge;
    vb::Ref<vb::Image> _clanTypeOpenImage;
    vb::Ref<vb::Image> _clanTypeOnApplicationImage;
    vb::Ref<vb::Image> _clanTypePrivateImage;
    vb::Ref<vb::Button> _createClanButton;
    vb::Ref<vb::Text> _clanRequiredLevelText;
    // Channels run from 0 to 1, so this is about (255, 138, 31) in bytes, an orange; the
    // unselected colour is about (43, 59, 107), a dark blue.
    vb::Color _selectedTypeColour{1.0f, 0.54f, 0.12f, 1};
    vb::Color _unselectedTypeColour{0.17f, 0.23f, 0.42f, 1};
    // These initial values apply at construction only. Opening the same form again does not bring
    // them back by itself.
    ClanType _selectedClanType = ClanType::Open;
    int _clanRequiredLevel = 0;
    // Buttons of the form bound to the handlers.
    vb::Ref<vb::Button> _badgeButton;
    vb::Ref<vb::Button> _clanTypeOpenButton;
    vb::Ref<vb::Button> _clanTypeOnApplicationButton;
    vb::Ref<vb::Button> _clanTypePrivateButton;
    vb::Ref<vb::Button> _levelIncreaseButton;
    vb::Ref<vb::Button> _levelDecreaseButton;
    vb::Ref<vb::Button> _cancelButton;
    vb::Ref<vb::Button> _closeButton;
    std::string _createButtonState;
    ClansService* _clansService = nullptr;
    UIService* _uiManager = nullptr;
    std::string _clanTitle;
    std::string _clanDescription;
    bool _creating = false;  // a creation sent and not yet answered
};

}  // namespace Pellow
