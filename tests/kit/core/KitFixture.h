/*
 * Gives a kit test a known starting state and undoes the process-wide parts of it afterwards.
 * SetUp starts the engine first, then empties the stored settings, analytics records, consent,
 * endpoints and remote configuration, and last adds the settings assets a test can read. Time
 * comes from the member `now`, which the kit reads through DateUtils, so a test moves the clock by
 * assigning to it. Derived fixtures call this SetUp before their own steps and this TearDown after
 * theirs.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "hosted/GameAnalyticsService.h"
#include "hosted/HostedAnalytics.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/core/BLMainSettings.h"
#include "kit/core/BLRemoteConfigSettings.h"
#include "kit/core/tools/DateUtils.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "kit/remoteconfig/BLOVRemoteConfig.h"
#include "tests/kit/analytics/AnalyticsProbe.h"
#include "tests/support/EngineFixture.h"

namespace Brightloop::test {

// A clean engine, empty stored settings, analytics services that keep what they are given, a fixed clock and kit settings made
// in code (module ids and versions a test can read).
class KitFixture : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::StoredSettings::DeleteAll();
        BLFirebaseDependencyChecker::ResetForTests();
        gameAnalytics.ClearEvents();
        hostedAnalytics.ClearEvents();
        hostedAnalytics.ClearRefusals();
        analytics.Clear();
        BLUserConsent::Reset();
        KitEndpoints::Reset();
        BLOVRemoteConfig::ResetProcess();  // each test is a process of its own
        now = vb::DateTime(2024, 3, 7, 14, 5, 9, 0, vb::DateTimeKind::Local);
        // The lambda holds a pointer to this fixture and reads `now` at each call, so later
        // changes to `now` take effect at once. TearDown must remove it before the fixture is
        // gone.
        DateUtils::SetClock([this] { return now; });
        AddSettings<BLMainSettings>("BLMainSettings", "bl_core", "SDK", "2.1.0");
        AddSettings<BLRemoteConfigSettings>("BLRemoteConfigSettings", "bl_remote_config", "RemoteConfig", "2.0.3");
    }
    void TearDown() override {
        // Requests still running are waited for, up to five seconds, while the engine they report
        // to is still up.
        vb::WebClient::WaitAll(5.0f);
        vb::WebClient::ClearDefaultHeaders();
        EngineFixture::TearDown();
        DateUtils::SetClock(nullptr);
        KitEndpoints::Reset();
    }

    // Fills in the module info before the asset database takes ownership. The returned pointer is
    // borrowed, so a test may change the settings through it but must not delete them.
    template <class T> T* AddSettings(const std::string& name, const std::string& id, const std::string& moduleName,
                                      const std::string& version) {
        auto settings = std::make_unique<T>();
        settings->moduleInfo.Id = id;
        settings->moduleInfo.Name = moduleName;
        settings->moduleInfo.Version = version;
        return static_cast<T*>(vb::AssetDatabase::Add(std::move(settings), name));
    }

    vb::DateTime now;
    vb::hosted::FakeGameAnalyticsService gameAnalytics;
    vb::hosted::FakeHostedAnalytics hostedAnalytics;
    AnalyticsProbe analytics;
};

}  // namespace Brightloop::test
