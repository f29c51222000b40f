/*
 * Checks the kit's helper functions for versions, privacy regions, devices, query strings and
 * geolocation. Most cases are tables of inputs and expected answers that need nothing beyond the
 * fixture. The geolocation test runs a local HTTP server and makes the same lookup three times:
 * with a good answer, with one that is not JSON, and with the server stopped. A log capture lets
 * tests check warnings and errors along with the returned values.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "kit/core/tools/DeviceInfo.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/core/tools/LocalisationUtils.h"
#include "kit/core/tools/VersionUtils.h"
#include "kit/core/tools/WebUtils.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

using KitToolsTest = KitFixture;

TEST_F(KitToolsTest, VersionsCompareByNumbersOverTheShorterOne) {
    // Parts are compared as numbers, so 1.10 beats 1.9 because 10 is greater than 9. Only the
    // parts both versions have are compared, which makes 2.0 equal to 2.0.1. A part that is not a
    // number gives Equal with a warning, so callers cannot tell it from a real match by the result
    // alone.
    struct Case {
        const char *a, *b;
        CompareVersionResult result;
        bool warns;
    } cases[] = {
        {"1.10", "1.9", CompareVersionResult::FirstIsGreater, false},
        {"1.3.9", "1.4.0", CompareVersionResult::SecondIsGreater, false},
        {"2.0", "2.0.1", CompareVersionResult::Equal, false},
        {"1.0", "1.0", CompareVersionResult::Equal, false},
        {"1.a", "1.0", CompareVersionResult::Equal, true},
    };
    for (auto& c : cases) {
        // A new capture for each case keeps a warning from one pair out of the count for the next.
        vb::LogCapture log;
        EXPECT_EQ(VersionUtils::CompareVersions(c.a, c.b), c.result) << c.a << " " << c.b;
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Warning) > 0, c.warns) << c.a;
    }
    // 1.10 and 1.10.0 are equal under the rule of the shorter version, so the one that comes first
    // in the list is returned.
    EXPECT_EQ(VersionUtils::GetLatest({"1.2", "1.10", "1.9", "1.10.0"}), "1.10");
}

TEST_F(KitToolsTest, PrivacyRegions) {
    // The two answers are independent: NO is in the EEA list but not the GDPR one, and for US the
    // region decides, with CA covered and NY not.
    struct Case {
        Location where;
        bool gdpr, eea;
    } cases[] = {
        {{"US", "CA"}, true, false}, {{"US", "NY"}, false, false}, {{"NO", ""}, false, true},
        {{"FR", ""}, true, true},    {{"GB", ""}, true, true},    {{"", ""}, false, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(LocalisationUtils::isGDPRApplied(c.where), c.gdpr) << c.where.countryCode << c.where.regionCode;
        EXPECT_EQ(LocalisationUtils::isEEA(c.where), c.eea) << c.where.countryCode;
    }
    EXPECT_EQ(LocalisationUtils::GetCountryCodesGDPR().size(), 28u);
}

TEST_F(KitToolsTest, TabletsAndOperatingSystemVersions) {
    // The first screen measures 2560 pixels across its diagonal, about 9.7 inches at 264 dots per
    // inch. The second is about 6.6 inches. A screen of zero size is not a tablet.
    EXPECT_TRUE(DeviceInfo::IsTablet(2048, 1536, 264.0f));
    EXPECT_FALSE(DeviceInfo::IsTablet(2400, 1080, 400.0f));
    EXPECT_FALSE(DeviceInfo::IsTablet(0, 0, 300.0f));
    EXPECT_EQ(CurrentPlatform::OsVersionOf("Android OS 13 / API-33 (TP1A)"), "13");
    // Text without the Android form comes back whole, so the caller still has something to report.
    EXPECT_EQ(CurrentPlatform::OsVersionOf("Linux 6.1"), "Linux 6.1");
    EXPECT_FALSE(CurrentPlatform::GetOsVersion().empty());
    EXPECT_TRUE(CurrentPlatform::Is(Platform::Android));
    EXPECT_FALSE(CurrentPlatform::Is(Platform::Editor));
}

TEST_F(KitToolsTest, QueryParametersAreUnescapedAndTheLastOfARepeatedNameWins) {
    // The empty piece between the two ampersands is dropped, and a name without an equals sign
    // maps to an empty string. The fragment is cut off first, since otherwise the last value of a
    // would be 3#frag.
    auto q = WebUtils::ParseQueryParams("https://x.test/p?a=1&&b=two%20words&flag&a=3#frag");
    std::map<std::string, std::string> expected{{"a", "3"}, {"b", "two words"}, {"flag", ""}};
    EXPECT_EQ(q, expected);
    EXPECT_TRUE(WebUtils::ParseQueryParams("https://x.test/p").empty());
}

TEST_F(KitToolsTest, TheGeolocationAnswerOrAnEmptyLocationAfterAnyFailure) {
    httplib::Server server;
    int port = server.bind_to_any_port("127.0.0.1");
    std::string keySeen;
    std::string reply = R"({"countryCode":"FR","region":"IDF","city":"Paris"})";
    // The handler reads `reply` and writes `keySeen` on a server thread without a lock. That works
    // because the test touches them only between lookups, when WaitAll has returned.
    server.Get("/json/", [&](const httplib::Request& req, httplib::Response& res) {
        keySeen = req.get_param_value("key");
        res.set_content(reply, "application/json");
    });
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    KitEndpoints::SetGeolocationUrl("http://127.0.0.1:" + std::to_string(port));
    KitEndpoints::SetGeolocationKey("KEY123456789ABC");
    vb::LogCapture log;
    auto lookUp = [] {
        // The question marks can come from no answer here, so an empty result proves that the
        // callback ran and did not merely leave the location as it was.
        Location got{"??", "??"};
        LocalisationUtils::GetLocalisationCode([&](const Location& l) { got = l; });
        // The callback writes to `got` by reference, so the request has to finish before this
        // function returns.
        vb::WebClient::WaitAll(5.0f);
        return got;
    };
    Location fr = lookUp();
    EXPECT_EQ(fr.countryCode, "FR");
    EXPECT_EQ(fr.regionCode, "IDF");
    EXPECT_EQ(keySeen, "KEY123456789ABC");
    reply = "<html>not json</html>";
    Location notJson = lookUp();
    EXPECT_TRUE(notJson.countryCode.empty() && notJson.regionCode.empty());
    // With the server gone the next lookup fails at the connection, a different path from an
    // answer that cannot be parsed.
    server.stop();
    thread.join();
    Location down = lookUp();
    EXPECT_TRUE(down.countryCode.empty() && down.regionCode.empty());
    // The invalid answer and the stopped server each log one error, and the successful lookup logs
    // none.
    EXPECT_EQ(log.Count("An error happened when trying to get country code : ", vb::LogLevel::Error), 2);
    for (auto& e : log.Entries()) EXPECT_EQ(e.text.find("KEY123456789ABC"), std::string::npos) << "the key is never logged";
}

}  // namespace
}  // namespace Brightloop::test
