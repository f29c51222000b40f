#include <gtest/gtest.h>

#include <memory>

#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop::test {
namespace {

// A new run of the kit (as every test and benchmark start is) hears its own consent completion only:
// a handler left subscribed by an earlier run, whose captured state is gone, is never called.
TEST(UserConsentRunTest, ANewRunKeepsNoCompletionListenerOfTheLastOne) {
    BLUserConsent::Reset();
    auto earlier = std::make_shared<int>(0);
    BLUserConsent::OnComplete().Subscribe([earlier] { ++*earlier; });
    BLUserConsent::Complete();
    ASSERT_EQ(*earlier, 1);
    EXPECT_TRUE(BLUserConsent::IsCompleted());

    BLUserConsent::Reset();
    EXPECT_FALSE(BLUserConsent::IsCompleted());
    EXPECT_FALSE(BLUserConsent::OnComplete().HasSubscribers()) << "the last run's listener outlives it";
    auto now = std::make_shared<int>(0);
    BLUserConsent::OnComplete().Subscribe([now] { ++*now; });
    BLUserConsent::Complete();
    EXPECT_EQ(*earlier, 1) << "the last run's listener heard this run's completion";
    EXPECT_EQ(*now, 1);
    BLUserConsent::Reset();
}

}  // namespace
}  // namespace Brightloop::test
