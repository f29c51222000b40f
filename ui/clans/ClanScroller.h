#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "online/social/PellowClan.h"

namespace vb {
class GameObject;
class RecycledList;
}  // namespace vb

namespace Pellow {

class ClanCellView;
class ClanCellViewData;
class ProfileService;

// The find-clans list: one recycled cell per suggested clan, in the order given.
class ClanScroller : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    void Init();
    // Rows anew from the clans; the list reloads at its start.
    void Refresh(const std::vector<PellowClanPtr>& clans);

    int GetNumberOfCells() const { return static_cast<int>(_data.size()); }
    float GetCellViewSize(int dataIndex) const;
    void GetCellView(vb::GameObject* cell, int dataIndex);

    const std::vector<std::shared_ptr<ClanCellViewData>>& Data() const { return _data; }
    vb::RecycledList* List() const { return _clanScroller.get(); }

private:
    vb::Ref<vb::RecycledList> _clanScroller;
    vb::Ref<ClanCellView> _friendCellViewTemplate;
    ProfileService* _profileService = nullptr;
    std::vector<std::shared_ptr<ClanCellViewData>> _data;
    bool _initialised = false;
};

}  // namespace Pellow
