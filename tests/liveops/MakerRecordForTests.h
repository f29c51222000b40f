#pragma once
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"

namespace Pellow::test {

// The maker's hub with its remote record for screen and shop tests. The record is the shared data
// asset, so its values are remembered at Make and given back at Restore; Make sets the shop's and the
// screens' values to the maker's first-start ones.
class MakerRecordForTests {
public:
    void Make() {
        // A fresh start of the engine: the hub asks the dependency check of this start.
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        hub = vb::GameObject::Create("MP_MurrowObject")->AddComponent<MP_MurrowObject>();
        Murrow_RC_Vars& r = record();
        _saved = vb::Json::object();
        vb::FieldIO writer = vb::FieldIO::Writer(_saved);
        r.Serialize(writer);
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
        if (!hub || _saved.empty()) return;
        vb::FieldIO reader = vb::FieldIO::Reader(_saved, "saved maker record");
        record().Serialize(reader);
        _saved = vb::Json::object();
    }
    Murrow_RC_Vars& record() { return *hub->rc_config(); }

    MP_MurrowObject* hub = nullptr;

private:
    vb::Json _saved = vb::Json::object();
};

}  // namespace Pellow::test
