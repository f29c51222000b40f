#pragma once
#include <string>

namespace Brightloop {

// One A/B test the device belongs to; every field is the item's text, empty when absent.
struct BLABTest {
    std::string Id, Name, StartTs, EndTs, MaturationTime, Cohort, AppId, Type, Platform, Build, Status, Quality,
        LastUpdateUserId, UpdateTime;
};

}  // namespace Brightloop
