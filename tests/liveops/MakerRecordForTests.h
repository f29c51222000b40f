#pragma once
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"

namespace Pellow::test {

// The maker's hub with its remote record for screen and shop tests. The record is the shared data
// asset, so its values are remembered at the first Make and given back at Restore (tests that start
// the engine afresh in between make a new hub on the same record); Make sets the shop's and the
// screens' values to the maker's first-start ones.
class MakerRecordForTests {
public:
    void Make() {
        // A fresh start of the engine: the hub asks the dependency check of this start.
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        hub = vb::GameObject::Create("MP_MurrowObject")->AddComponent<MP_MurrowObject>();
        _record = hub->rc_config();
        Murrow_RC_Vars& r = *_record;
        if (_saved.empty()) {
            vb::FieldIO writer = vb::FieldIO::Writer(_saved);
            r.Serialize(writer);
        }
        r.StoreBtn = false;
        r.UseShopRV = false;
        r.Character_Prizes = "4500+9000+15000+12000+12000";
        r.Ball_Prices = "1500+3000+3000+6000+6000";
        r.Pos_Prices = "1500+3000+3000+6000+6000";
        r.Item_Prices = "0";
        r.Reward_Prices = "50+100+150";
        r.ui_shop_version = 0;
        r.shop_player_cam = 0;
        r.halloween_event = 0;
    }
    void Restore() {
        if (!_record || _saved.empty()) return;
        vb::FieldIO reader = vb::FieldIO::Reader(_saved, "saved maker record");
        _record->Serialize(reader);
        _saved = vb::Json::object();
    }
    Murrow_RC_Vars& record() { return *_record; }

    vb::Ref<MP_MurrowObject> hub;

private:
    // The data asset (it outlives the hub).
    Murrow_RC_Vars* _record = nullptr;
    vb::Json _saved = vb::Json::object();
};

}  // namespace Pellow::test
