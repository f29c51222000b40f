#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "kit/consent/BLGDPRDisplayAbstract.h"
#include "kit/consent/BLGdprAbstract.h"

namespace Brightloop {

// Base of the kit's own consent popup: it holds the popup designs and shows the one "GdprDisplay"
// names. Designs come from prefabs (data/prefabs/<name>.json) listed in "gdprWindows"; each is
// created hidden under the module's object when the module wakes.
class BLCustomGDPRAbstract : public BLGdprAbstract {
public:
    std::vector<vb::Ref<BLGDPRDisplayAbstract>> gdprWindows;

    BLGDPRDisplayAbstract* currentGdpr() const { return _currentGdpr.get(); }
    // The design for a "GdprDisplay" value: the first that answers to it, else the first of all (with
    // a warning); nothing without designs.
    BLGDPRDisplayAbstract* ChooseDesign(int display);

protected:
    void SerializeDesigns(vb::FieldIO& io);
    void OnAwake() override;
    void RequestShow() override;

private:
    std::vector<std::string> _gdprWindowPrefabs;
    vb::Ref<BLGDPRDisplayAbstract> _currentGdpr;
};

}  // namespace Brightloop
