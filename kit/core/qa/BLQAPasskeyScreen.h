#pragma once
#include "engine/core/Ref.h"
#include "kit/core/qa/BLQAScreenAbstract.h"

namespace vb {
class Button;
class InputField;
class Text;
}  // namespace vb

namespace Brightloop {

// Asks the tester for the passkey and checks it by fetching this app's variables with it: the full
// list, then the live one. Only a check that succeeds replaces the stored token and lists.
class BLQAPasskeyScreen : public BLQAScreenAbstract {
public:
    static constexpr const char* VERIFYING_TEXT = "Verifying api token...";
    static constexpr const char* FETCHING_TEXT = "Fetching configs...";
    static constexpr const char* LOADING_TEXT = "Loading...";

    vb::Event<> PasskeyVerifySucceeded;
    vb::Ref<vb::InputField> keyField;
    vb::Ref<vb::Text> errorText;
    vb::Ref<vb::Button> submitButton;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void Start() override;
    // The field shows one "*" per character of the passkey.
    void LateUpdate() override { MaskField(); }

    void OnTextChanged(const std::string& text);
    void Verify();
    bool verifying() const { return _verifying; }

private:
    void MaskField();
    void SetError(const std::string& text);

    bool _verifying = false;
};

}  // namespace Brightloop
