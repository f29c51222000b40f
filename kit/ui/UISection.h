#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "kit/ui/HideableObject.h"

namespace Brightloop {

class Subpopup;
class UIField;

// A section of a sub-popup: a list of fields, found by their type names.
class UISection : public HideableObject {
public:
    std::vector<vb::Ref<UIField>> Fields;
    vb::Ref<Subpopup> SubPopupParent;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override { InitializeFields(); }
    void Show() override;
    void Hide() override;
    virtual void Initialize(Subpopup* subPopup);
    virtual void UpdateFields();

    UIField* GetField(const std::string& typeName) const;
    void ShowField(const std::string& typeName);
    void HideField(const std::string& typeName);
    void ShowSubpopup(const std::string& name, bool overlay);
    void HideSubpopup(const std::string& name, bool overlay);

private:
    // Drops missing fields and introduces the rest to this section.
    void InitializeFields();
};

}  // namespace Brightloop
