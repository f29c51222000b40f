/*
 * Declares a popup that gathers a report on one player and holds its state between calls. Show
 * receives the profile, the dropdown and the input field take the reason and the comment, and
 * ReportPlayer takes no arguments, so a report can only draw on what the members hold by then. The
 * accessors hand out the widgets as plain pointers.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Dropdown;
class InputField;
class Text;
}  // namespace vb

namespace Pellow {

class PellowProfile;

// The reason a player is reported for: the index chosen in the reason dropdown.
enum class ReportReason { None = 0, Option1 = 1, Option2 = 2, Option3 = 3 };
// Pairs each value with its text; a new reason needs an entry here as well as in the enum.
VB_ENUM_NAMES(ReportReason, {ReportReason::None, "None"}, {ReportReason::Option1, "Option1"},
              {ReportReason::Option2, "Option2"}, {ReportReason::Option3, "Option3"})

// Reports a player with a reason and a comment.
class ReportViewModel : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Show(std::shared_ptr<PellowProfile> profile);
    void OnDropdownChanged();
    void UpdateReasonText(const std::string& term);
    void ReportPlayer();

    vb::Button* ReportButton() const { return _reportButton.get(); }
    vb::Text* HeaderText() const { return _reportHeaderText.get(); }
    vb::Dropdown* ReasonDropdown() const { return _reportDropdown.get(); }
    vb::InputField* CommentInput() const { return _userTextInputfield.get(); }
    ReportReason ChosenReason() const { return _chosenReason; }

private:
    vb::Ref<vb::Text> _reportTitle;
    vb::Ref<vb::Text> _reportHeaderText;
    vb::Ref<vb::Text> _reportButtonText;
    vb::Ref<vb::Text> _userPlaceholderText;
    vb::Ref<vb::Dropdown> _reportDropdown;
    vb::Ref<vb::Button> _reportButton;
    vb::Ref<vb::InputField> _userTextInputfield;
    vb::Ref<vb::Button> _closeButton;
    // Shared ownership keeps the profile alive for as long as the popup holds it, even after the
    // caller lets go.
    std::shared_ptr<PellowProfile> _playerToReport;
    ReportReason _chosenReason = ReportReason::None;
    std::string _reportHeader;
    std::string _reportedPlayerName;
    std::string _reportAdditionalInfo;
};

}  // namespace Pellow
