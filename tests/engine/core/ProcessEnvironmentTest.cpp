/*
 * Checks that a default set through ProcessEnvironment is seen by getenv in this process but left
 * out of the list from ForChildren, while a variable that was already set keeps its value and
 * stays in that list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/ProcessEnvironment.h"

namespace vb::test {
namespace {

// Matches a whole NAME=value entry, so the right name with another value counts as not handed on.
bool HandedOn(const std::string& line) {
    const std::vector<std::string> env = ProcessEnvironment::ForChildren();
    return std::find(env.begin(), env.end(), line) != env.end();
}

TEST(ProcessEnvironmentTest, ADefaultIsSetForTheGameButNotHandedToTheProgramsItStarts) {
    // A value inherited from the shell would make SetDefault return false, as in the next test.
    unsetenv("VB_TEST_DEFAULT_OPTION");
    ASSERT_TRUE(ProcessEnvironment::SetDefault("VB_TEST_DEFAULT_OPTION", "on"));
    ASSERT_NE(std::getenv("VB_TEST_DEFAULT_OPTION"), nullptr);
    EXPECT_STREQ(std::getenv("VB_TEST_DEFAULT_OPTION"), "on");
    EXPECT_FALSE(HandedOn("VB_TEST_DEFAULT_OPTION=on"));
    // A name that only begins like it is someone else's and goes on.
    setenv("VB_TEST_DEFAULT_OPTION_2", "x", 1);
    EXPECT_TRUE(HandedOn("VB_TEST_DEFAULT_OPTION_2=x"));
    unsetenv("VB_TEST_DEFAULT_OPTION_2");
}

TEST(ProcessEnvironmentTest, WhatThePlayerSetIsKeptAndHandedOn) {
    setenv("VB_TEST_PLAYER_OPTION", "off", 1);
    EXPECT_FALSE(ProcessEnvironment::SetDefault("VB_TEST_PLAYER_OPTION", "on"));
    EXPECT_STREQ(std::getenv("VB_TEST_PLAYER_OPTION"), "off");
    EXPECT_TRUE(HandedOn("VB_TEST_PLAYER_OPTION=off"));
    // The environment belongs to the whole process and would outlast this test.
    unsetenv("VB_TEST_PLAYER_OPTION");
}

}  // namespace
}  // namespace vb::test
