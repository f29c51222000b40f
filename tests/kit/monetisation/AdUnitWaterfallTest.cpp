/*
 * Tests how ad units are read from remote text and how each format works through its units as a
 * waterfall. A waterfall holds this platform's valid units ordered by priority, loads them one at
 * a time, goes on after a failure or time-out, and rests once a unit is ready. Tests script the
 * fake mediation SDK's answer for each unit, build and start the kit, run simulated time and
 * compare the order and times of the load calls. Scripts and unit lists must be in place before
 * Start, since loading begins from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kit/monetisation/BLAdUnitRemote.h"
#include "tests/kit/monetisation/MediationFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::FakeMediationSdk;

TEST(AdUnitRemoteTest, RemoteTextsReadAsTheirFormatPlatformPriorityAndTimeOut) {
    struct Case {
        const char* text;
        bool valid;
        BLAdType type;
        int prio;
        BLPlatform platform;
        const char* id;
        int timeout;
    };
    // The text reads format:priority:platform:id with an optional time-out at the end. Spaces
    // around the parts and letter case do not matter. A time-out that is left out reads as -1,
    // while an explicit 0 stays 0. A number too large to hold leaves its field at -1 but the unit
    // stays valid; a part of the wrong kind, such as a priority of x or -1, rejects the whole
    // text.
    const Case cases[] = {
        {"BN:2:ANDROID:a", true, BLAdType::Banner, 2, BLPlatform::Android, "a", -1},
        {"bn:1:android:b", true, BLAdType::Banner, 1, BLPlatform::Android, "b", -1},
        {" BN : 1 : ANDROID : c : 5 ", true, BLAdType::Banner, 1, BLPlatform::Android, "c", 5},
        {"INT:0:IOS:x", true, BLAdType::Interstitial, 0, BLPlatform::IOS, "x", -1},
        {"rv:7:Amazon:r-1_z:0", true, BLAdType::Rewarded, 7, BLPlatform::Amazon, "r-1_z", 0},
        {"AppOpen:3:ANDROID:o", true, BLAdType::AppOpen, 3, BLPlatform::Android, "o", -1},
        {"MREC:99999999999:ANDROID:m", true, BLAdType::MREC, -1, BLPlatform::Android, "m", -1},
        {"INT:1:ANDROID:y:99999999999", true, BLAdType::Interstitial, 1, BLPlatform::Android, "y", -1},
        {"INT:x:ANDROID:y", false},
        {"INT:1:WINDOWS:y", false},
        {"VIDEO:1:ANDROID:y", false},
        {"INT:1:ANDROID:", false},
        {"INT:1:ANDROID:a:b", false},
        {"(?i)int:1:android:y", false},
        {"INT:-1:ANDROID:y", false},
        {"", false},
    };
    for (const Case& c : cases) {
        vb::LogCapture log;
        BLAdUnitRemote unit(c.text);
        ASSERT_EQ(unit.IsValid(), c.valid) << c.text;
        // Rows for invalid texts give only the first two members and the rest are
        // zero-initialized, so there is nothing meaningful to compare.
        if (!c.valid) continue;
        EXPECT_EQ(unit.adType, c.type) << c.text;
        EXPECT_EQ(unit.prio, c.prio) << c.text;
        EXPECT_EQ(unit.platform, c.platform) << c.text;
        EXPECT_EQ(unit.unitId, c.id) << c.text;
        EXPECT_EQ(unit.timeout, c.timeout) << c.text;
        // A time-out of -1 is also the normal result when none is given, so the text itself has to
        // hold the oversized number before a warning is expected: "INT:1:ANDROID:y:99999999999"
        // warns, "BN:2:ANDROID:a" does not.
        bool overflow = c.prio == -1 || (c.timeout == -1 && std::string(c.text).find("99999999999") != std::string::npos);
        EXPECT_EQ(log.Contains("Failed to parse value for ad unit " + std::string(c.text), vb::LogLevel::Warning), overflow)
            << c.text;
    }
}

class AdUnitWaterfallTest : public MediationFixture {
protected:
    std::vector<std::string> Ids(BLAdType type) const {
        std::vector<std::string> ids;
        for (IBLMediationAd* u : max->GetMaxAdContainer(type)->AdUnitsOrdered()) ids.push_back(u->AdUnitId());
        return ids;
    }
};

TEST_F(AdUnitWaterfallTest, ABannerWaterfallKeepsThisPlatformsBannersInPriorityThenKeyOrder) {
    Build();
    // Of the six, i goes to the interstitials, x is for another platform and y has an unreadable
    // priority. Among the banners left, b and c share priority 1 and keep the order in which they
    // were listed, and a with priority 2 comes last.
    Units({"BN:2:ANDROID:a", "bn:1:android:b", " BN : 1 : ANDROID : c : 5 ", "INT:0:ANDROID:i", "BN:0:IOS:x",
           "BN:x:ANDROID:y"});
    Start();
    EXPECT_EQ(Ids(BLAdType::Banner), (std::vector<std::string>{"b", "c", "a"}));
    auto units = max->GetMaxAdContainer(BLAdType::Banner)->AdUnitsOrdered();
    EXPECT_EQ(static_cast<BLMediationAdAbstract*>(units[1])->timeout(), 5);
    EXPECT_EQ(Ids(BLAdType::Interstitial), (std::vector<std::string>{"i"}));
}

TEST_F(AdUnitWaterfallTest, WithoutRemoteUnitsAFormatTakesItsTrimmedDefaultIdOrStaysEmpty) {
    maxSettings->androidInterstitialAdUnitId = "  int-default \t";
    Build();
    Start();
    EXPECT_EQ(Ids(BLAdType::Interstitial), (std::vector<std::string>{"int-default"}));
    auto* unit = static_cast<BLMediationAdAbstract*>(max->DefaultInterstitial());
    EXPECT_EQ(unit->timeout(), -1);
    EXPECT_TRUE(Ids(BLAdType::Rewarded).empty());
    EXPECT_EQ(max->DefaultRewarded(), nullptr);
    int answers = 0;
    // Starts as true, so the false expected below proves that the callback really delivered it.
    bool shown = true;
    BLMediation::ShowRewarded([&](bool r) { ++answers, shown = r; });
    Run(1);
    EXPECT_EQ(answers, 1) << "an empty waterfall still answers";
    EXPECT_FALSE(shown);
}

TEST_F(AdUnitWaterfallTest, AWaterfallThatFailsThroughWaitsTwoFourThenEightSecondsAndACloseStartsAgainAtTwo) {
    Build();
    Units({"INT:0:ANDROID:a", "INT:1:ANDROID:b"});
    // Answers for a unit are used in the order scripted: a fails on three passes, fills on the
    // fourth, and fails again after the ad was shown. The single failure scripted for b is counted
    // on to serve each of its loads.
    sdk.ScriptLoad("a", FakeMediationSdk::Load::Fail(204));
    sdk.ScriptLoad("a", FakeMediationSdk::Load::Fail(204));
    sdk.ScriptLoad("a", FakeMediationSdk::Load::Fail(204));
    sdk.ScriptLoad("a", FakeMediationSdk::Load::Fill(0.02));
    sdk.ScriptLoad("a", FakeMediationSdk::Load::Fail(204));
    sdk.ScriptLoad("b", FakeMediationSdk::Load::Fail(204));
    Start();
    ASSERT_TRUE(RunUntil([&] { return BLMediation::IsInterstitialReady(); }, 30));
    EXPECT_EQ(LoadOrder(), (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "a"}));
    std::vector<double> a = LoadTimes("a"), b = LoadTimes("b");
    // Each pass starts 2^pass seconds after the last unit's failure (answered on the next frame).
    const double frame = 1.0 / 60.0;
    // The wait runs from the last unit's failure, which arrives one frame after its load call,
    // hence the extra frame. The tolerance of 1.5 frames is 25 ms.
    EXPECT_NEAR(a[1] - b[0], 2.0 + frame, 1.5 * frame);
    EXPECT_NEAR(a[2] - b[1], 4.0 + frame, 1.5 * frame);
    EXPECT_NEAR(a[3] - b[2], 8.0 + frame, 1.5 * frame);
    size_t loads = sdk.loadCalls.size();
    Run(20);
    EXPECT_EQ(sdk.loadCalls.size(), loads) << "a ready unit rests the waterfall";

    BLMediation::ShowInterstitial("level_end");
    Run(1);
    ASSERT_EQ(LoadTimes("b").size(), 4u) << "the close reloaded from the top";
    // Three seconds are enough for a delay of 2 s but not for the 16 s that further doubling would
    // give, so a sixth load of a shows that the count was reset.
    Run(3);
    std::vector<double> after = LoadTimes("a");
    ASSERT_EQ(after.size(), 6u);
    EXPECT_NEAR(after[5] - LoadTimes("b")[3], 2.0 + frame, 1.5 * frame) << "the delay started again at 2 s";
}

TEST_F(AdUnitWaterfallTest, ATimedOutUnitMovesTheWaterfallOnceWhateverItsLateAnswer) {
    struct Case {
        const char* name;
        FakeMediationSdk::Load late;
        bool readyAfter;
    };
    // Both answers come 7 s after the load call, 2 s later than the unit's own time-out of 5 s.
    FakeMediationSdk::Load lateFail = FakeMediationSdk::Load::Fail(204, 7.0f);
    FakeMediationSdk::Load lateFill = FakeMediationSdk::Load::Fill(0.03, 7.0f);
    for (const Case& c : {Case{"late failure", lateFail, false}, Case{"late success", lateFill, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build();
        Units({"RV:0:ANDROID:slow:5", "RV:1:ANDROID:next"});
        sdk.ScriptLoad("slow", c.late);
        // The second unit gives no answer, so any load beyond these two could only be caused by
        // the first unit's late reply.
        sdk.ScriptLoad("next", FakeMediationSdk::Load::Silent());
        Start(1);
        Run(4.9f);
        EXPECT_EQ(LoadOrder(), (std::vector<std::string>{"slow"}));
        Run(0.3f);
        EXPECT_EQ(LoadOrder(), (std::vector<std::string>{"slow", "next"})) << "the time-out moved it on";
        // The runs add up to 7.7 s (4.9 + 0.3 + 2.5), which is past the late answer at 7 s. A late
        // fill still makes the unit ready, although the waterfall has already moved on.
        Run(2.5f);
        auto* slow = static_cast<BLMediationAdAbstract*>(max->DefaultRewarded());
        EXPECT_FALSE(slow->IsLoading());
        EXPECT_EQ(slow->IsReady(), c.readyAfter);
        // The late answer moved nothing: a late failure that told the waterfall again would end the
        // pass and reload "slow" 2 s later.
        Run(5);
        EXPECT_EQ(LoadOrder(), (std::vector<std::string>{"slow", "next"}));
    }
}

TEST_F(AdUnitWaterfallTest, AUnitWithTimeOutZeroOrNoneNeverTimesOut) {
    Build();
    Units({"INT:0:ANDROID:zero:0", "INT:1:ANDROID:after", "RV:0:ANDROID:none", "RV:1:ANDROID:rv2"});
    sdk.ScriptLoad("zero", FakeMediationSdk::Load::Silent());
    sdk.ScriptLoad("none", FakeMediationSdk::Load::Silent());
    Start();
    // Thirty seconds of silence with the second unit of each format still not loaded shows that 0
    // and an absent time-out both mean waiting without limit.
    Run(30);
    EXPECT_EQ(LoadOrder(), (std::vector<std::string>{"zero", "none"}));
    EXPECT_TRUE(max->DefaultInterstitial()->IsLoading());
}

TEST_F(AdUnitWaterfallTest, ABannerAskedForBeforeAnyLoadShowsOnItsFirstLoad) {
    Build();
    Units({"BN:0:ANDROID:bn"});
    sdk.initializeAfter = 1.0f;
    // The SDK needs 1 s to initialize and the load another 0.5 s, so at the time of the request
    // there is no banner to show. The request is kept, and the load completes it within the 2 s
    // run below.
    sdk.ScriptLoad("bn", FakeMediationSdk::Load::Fill(0.001, 0.5f));
    Start(1);
    BLMediation::ShowBanner("level");
    EXPECT_EQ(sdk.CountCalls("ShowBanner"), 0);
    Run(2);
    EXPECT_EQ(sdk.CountCalls("ShowBanner BANNER bn"), 1);
    EXPECT_TRUE(manager->IsAdShowing(BLAdType::Banner));
    BLMediation::HideBanner();
    // Read without running a frame in between, so hiding has to clear the showing state at once.
    EXPECT_FALSE(manager->IsAdShowing(BLAdType::Banner));
    EXPECT_EQ(sdk.CountCalls("HideBanner BANNER bn"), 1);
}

}  // namespace
}  // namespace Brightloop::test
