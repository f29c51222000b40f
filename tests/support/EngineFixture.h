#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

namespace vb::test {

// A clean engine per test: no scenes, no objects, fresh time, the same random numbers every run, data
// read from `dataDir`.
class EngineFixture : public ::testing::Test {
protected:
    explicit EngineFixture(std::string dataDir = VB_SOURCE_DATA_DIR) : _dataDir(std::move(dataDir)) {}
    void SetUp() override {
        Engine::Reset();
        Random::InitState(1);
        AssetDatabase::SetDataRoot(_dataDir);
        SceneManager::SetDataRoot(_dataDir);
        Layers::Reload();
    }
    void TearDown() override { Engine::Reset(); }

    std::string _dataDir;
};

inline std::string FixturePath(const std::string& relative) { return std::string(VB_TEST_FIXTURES) + "/" + relative; }

}  // namespace vb::test
