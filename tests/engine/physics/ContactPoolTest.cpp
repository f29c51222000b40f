#include <gtest/gtest.h>

#include <LinearMath/btPoolAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {
class ContactPoolTest : public PhysicsFixture {};

constexpr int kColumns = 40, kRows = 30;  // 1200 boxes, each with its own manifold on the ground
constexpr float kSize = 0.25f;

btCollisionDispatcher* Dispatcher() {
    return static_cast<btCollisionDispatcher*>(PhysicsWorld::Get().bulletWorld()->getDispatcher());
}

// Every box lies on the ground, at rest, and heard its landing once and its resting this step.
void ExpectAllResting(const std::vector<GameObject*>& boxes, const std::vector<ContactLog*>& logs,
                      size_t staysBefore) {
    int misplaced = 0, unreported = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        Vector3 p = boxes[i]->transform()->position();
        float speed = boxes[i]->GetComponent<Rigidbody>()->velocity().magnitude();
        if (std::fabs(p.y - kSize / 2) > 0.01f || speed > 0.05f) ++misplaced;
        const ContactLog::Entry* enter = logs[i]->First("CollisionEnter");
        if (logs[i]->Count("CollisionEnter") != 1 || !enter || enter->other != "Ground" ||
            logs[i]->entries.size() <= staysBefore || logs[i]->entries.back().what != "CollisionStay")
            ++unreported;
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(unreported, 0);
}
}  // namespace

// More pairs touch at once than the dispatcher's pools hold: the ones past the pool are allocated on
// their own, step and report as the others do, and are freed when their boxes go.
TEST_F(ContactPoolTest, ContactsBeyondThePoolStepAndReportAsTheOthers) {
    Ground();
    std::vector<GameObject*> boxes;
    std::vector<ContactLog*> logs;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            Vector3 pos(-9.75f + c * 0.5f, kSize / 2 + 0.005f, -7.25f + r * 0.5f);
            GameObject* go = Box("Box" + std::to_string(r * kColumns + c), pos, {kSize, kSize, kSize}, true);
            boxes.push_back(go);
            logs.push_back(go->AddComponent<ContactLog>());
        }
    Steps(15);

    const btPoolAllocator* pool = Dispatcher()->getInternalManifoldPool();
    ASSERT_EQ(pool->getFreeCount(), 0) << "the pool must be full for the test to reach past it";
    EXPECT_GE(Dispatcher()->getNumManifolds(), kColumns * kRows);
    EXPECT_GT(Dispatcher()->getNumManifolds(), pool->getMaxCount());
    EXPECT_EQ(Dispatcher()->getDispatcherFlags() & btCollisionDispatcher::CD_DISABLE_CONTACTPOOL_DYNAMIC_ALLOCATION,
              0);
    ExpectAllResting(boxes, logs, 0);

    // Half the boxes go (their manifolds and algorithms, pooled or not, are given back); the rest
    // keep resting and reporting.
    std::vector<GameObject*> kept;
    std::vector<ContactLog*> keptLogs;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i % 2) {
            DestroyImmediate(boxes[i]);
        } else {
            kept.push_back(boxes[i]);
            keptLogs.push_back(logs[i]);
        }
    }
    size_t staysBefore = keptLogs.front()->entries.size();
    Steps(3);
    EXPECT_EQ(Dispatcher()->getNumManifolds(), static_cast<int>(kept.size()));
    ExpectAllResting(kept, keptLogs, staysBefore);
}
