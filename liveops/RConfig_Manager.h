#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Pellow {

// Shows one of several prepared layouts of the in-level controls, chosen by the maker's remote value
// `ui_design_and_placements` when the component is created. A value outside the layouts (a server
// value this build does not have) is warned about and the first layout is used.
class RConfig_Manager : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    static RConfig_Manager* instance() { return _instance; }

    void CheckForConfigs();
    // Hides every other layout, shows the chosen one, and sets its children to `active`.
    void ActiveOnly(bool active, bool forceAll = false);
    void Desactive();
    void Hide_UI();
    void Show_UI();

    int index() const { return _index; }
    std::vector<vb::Ref<vb::GameObject>> objs;

private:
    // `value` when it names a layout, else 0 (warned once per value).
    int Checked(int value) const;

    int _index = 0;
    mutable bool _warned = false;
    mutable int _warnedValue = 0;
    static inline RConfig_Manager* _instance = nullptr;
};

}  // namespace Pellow
