/*
 * Checks the analytics events that are sent for each ad load result, whether a fill or a failure.
 * LoadOnce sets the remote switch and scripts one fill and one failure with the same three-network
 * waterfall, then starts the kit and lets the results arrive. Hosted then reads back what reached
 * the analytics service. Each result forms a group of eleven events: one for the load, one for the
 * waterfall and three for each network.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kit/monetisation/BLMaxLoadEventSender.h"
#include "tests/kit/monetisation/MediationFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::FakeMediationSdk;
using vb::hosted::MediationNetworkResponse;
using vb::hosted::MediationWaterfall;

// The networks differ on purpose: NetB is the bidding one, and NetC is the one without an error. A
// test can therefore tell by content which network an event describes.
MediationWaterfall ThreeNetworks() {
    MediationWaterfall w{"main", "ab-1", 420, {}};
    for (const char* n : {"NetA", "NetB", "NetC"}) {
        MediationNetworkResponse r;
        r.mediatedNetwork = n;
        r.adapterVersion = "1.2";
        r.latencyMillis = 140;
        r.isBidding = std::string(n) == "NetB";
        r.credentials = {{"placement_id", std::string(n) + "-p"}};
        if (std::string(n) != "NetC") r.error = vb::hosted::MediationError{204, "no fill", "", 3, "nothing"};
        w.networkResponses.push_back(r);
    }
    return w;
}

class LoadEventSenderTest : public MediationFixture {
protected:
    // One fill of "int" and one failure of "rv", each with three network responses.
    void LoadOnce(const BLRemoteValue* send) {
        Build();
        Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
        // A null pointer leaves the remote value unset, which is how the absent case is made. The
        // value and the scripts must be in place before Start, since loading begins there.
        if (send) Remote(BLMaxLoadEventSender::RC_SEND, *send);
        FakeMediationSdk::Load fill = FakeMediationSdk::Load::Fill(0.02);
        fill.waterfall = ThreeNetworks();
        sdk.ScriptLoad("int", fill);
        FakeMediationSdk::Load fail = FakeMediationSdk::Load::Fail(204);
        fail.waterfall = ThreeNetworks();
        sdk.ScriptLoad("rv", fail);
        // The load that follows the failure gets no answer, so "rv" reports one result and the
        // group count stays at two.
        sdk.ScriptLoad("rv", FakeMediationSdk::Load::Silent());
        Start();
        Run(0.5f);
    }
    struct Logged {
        std::string name;
        BLAnalytics::Fields fields;
    };
    // What reached the hosted analytics service (every parameter of these events is text).
    std::vector<Logged> Hosted() const {
        std::vector<Logged> out;
        for (const auto& e : hostedAnalytics.Events()) {
            Logged l{e.name, {}};
            // A value that is not text is turned into a marker, so a parameter of the wrong type
            // fails a comparison instead of throwing.
            for (const auto& [k, v] : e.parameters)
                l.fields.emplace_back(k, std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<number>");
            out.push_back(l);
        }
        return out;
    }
};

TEST_F(LoadEventSenderTest, OnlyTheValueOneSendsLoadEvents) {
    struct Case {
        const char* name;
        std::optional<int32_t> value;
        bool sends;
    };
    for (const Case& c : {Case{"absent", std::nullopt, false}, Case{"0", 0, false}, Case{"2", 2, false}, Case{"1", 1, true}}) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once, so each case first tears that down and then begins
        // with a fresh kit.
        TearDown();
        SetUp();
        BLRemoteValue v = c.value ? BLRemoteValue(*c.value) : BLRemoteValue{};
        LoadOnce(c.value ? &v : nullptr);
        EXPECT_EQ(Hosted().empty(), !c.sends);
    }
}

TEST_F(LoadEventSenderTest, EachLoadResultSendsTwoPlusThreeEventsPerNetworkSharingOneTenCharacterId) {
    BLRemoteValue one(int32_t{1});
    LoadOnce(&one);
    std::vector<Logged> events = Hosted();
    // Two results times 2 + 3 * 3 events gives 22, so the groups begin at positions 0 and 11.
    ASSERT_EQ(events.size(), 2u * (2 + 3 * 3));
    for (size_t group = 0; group < 2; ++group) {
        // The order of the two groups is not assumed. The longer prefix is tested together with
        // its colon, because "MaxLoadError" also begins with "MaxLoad".
        std::string prefix = events[group * 11].name.rfind("MaxLoadError:", 0) == 0 ? "MaxLoadError" : "MaxLoad";
        std::string uid = events[group * 11].name.substr(prefix.size() + 1);
        EXPECT_EQ(uid.size(), 10u);
        std::vector<std::string> expected = {prefix + ":" + uid, prefix + ":Wf:" + uid};
        for (int n = 0; n < 3; ++n) {
            std::string nw = prefix + ":Wf:Nw" + std::to_string(n);
            expected.push_back(nw + ":" + uid);
            expected.push_back(nw + ":Cr:" + uid);
            expected.push_back(nw + ":Er:" + uid);
        }
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events[group * 11 + i].name, expected[i]);
    }
    // The last ten characters are the id. It is shared within a group but must differ between the
    // two.
    EXPECT_NE(events[0].name.substr(events[0].name.size() - 10), events[11].name.substr(events[11].name.size() - 10));
    const auto& loaded = events[0].name.rfind("MaxLoad:", 0) == 0 ? events[0] : events[11];
    EXPECT_EQ(loaded.fields[1], (std::pair<std::string, std::string>{"revenue", "0.02"}));
    // Position 5 within a group is the first event of network 1: one load event, one waterfall
    // event and three for network 0 come before it. In the second group that is 11 + 5 = 16.
    const auto& bidding = events[0].name.rfind("MaxLoad:", 0) == 0 ? events[5] : events[16];
    EXPECT_EQ(bidding.fields[5], (std::pair<std::string, std::string>{"isBidding", "true"}));
}

TEST_F(LoadEventSenderTest, AGroupThatFailsIsLoggedAndTheRestOfItIsNotSent) {
    hostedAnalytics.Refuse(":Wf:Nw1:");
    vb::LogCapture log;
    BLRemoteValue one(int32_t{1});
    LoadOnce(&one);
    hostedAnalytics.ClearRefusals();
    // Each group: the event, the waterfall and network 0's three, then network 1 throws.
    EXPECT_EQ(Hosted().size(), 2u * 5);
    // One error for each group shows that a refusal in the first group does not keep the second
    // from being tried.
    EXPECT_EQ(log.Count("[MAX EVENT LOADER]event refused: ", vb::LogLevel::Error), 2);
}

}  // namespace
}  // namespace Brightloop::test
