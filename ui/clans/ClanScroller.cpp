/*
 * Feeds a recycled list from a vector of clans. Refresh wraps each clan in a row record and gives
 * the list the row heights, and the list calls back with a cell and an index to fill. Init
 * installs that callback, so it has to run before Refresh can update the list.
 */
#include "ui/clans/ClanScroller.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RecycledList.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/clans/ClanCellView.h"
#include "ui/clans/ClanCellViewData.h"

namespace Pellow {

VB_COMPONENT(ClanScroller);

void ClanScroller::Serialize(vb::FieldIO& io) {
    io("_clanScroller", _clanScroller);
    io("_friendCellViewTemplate", _friendCellViewTemplate);
}

void ClanScroller::Init() {
    _profileService = ServiceLocator::Service<ProfileService>::Get();
    if (_clanScroller) {
        vb::Ref<ClanScroller> self(this);
        _clanScroller->SetBindCell([self](vb::GameObject* cell, int index) {
            if (self) self->GetCellView(cell, index);
        });
    }
    _initialised = true;
}

void ClanScroller::Refresh(const std::vector<PellowClanPtr>& clans) {
    _data.clear();
    for (const PellowClanPtr& clan : clans) _data.push_back(std::make_shared<ClanCellViewData>(clan));
    // Before Init the rows are stored but the list is left alone. Init does not push them either,
    // so they need another Refresh to appear.
    if (!_clanScroller || !_initialised) return;
    std::vector<float> heights;
    heights.reserve(_data.size());
    for (int i = 0; i < GetNumberOfCells(); ++i) heights.push_back(GetCellViewSize(i));
    _clanScroller->SetItemHeights(std::move(heights));
    _clanScroller->ScrollTo(0);
    _clanScroller->Refresh(true);
}

float ClanScroller::GetCellViewSize(int dataIndex) const {
    // With three rows, indices -1 and 3 both give a height of 0 instead of reading outside _data.
    if (dataIndex < 0 || dataIndex >= GetNumberOfCells()) return 0.0f;
    return _data[static_cast<size_t>(dataIndex)]->CellHeight;
}

void ClanScroller::GetCellView(vb::GameObject* cell, int dataIndex) {
    if (!cell || dataIndex < 0 || dataIndex >= GetNumberOfCells()) return;
    if (auto* view = cell->GetComponentInChildren<ClanCellView>(true)) view->SetData(*_data[static_cast<size_t>(dataIndex)]);
}

}  // namespace Pellow
