#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "kit/rest/BLSigningSecret.h"

namespace Brightloop {
namespace {

// The secret is a setting of the running game (its environment), read once; the build holds none.
TEST(SigningSecretTest, TheSecretComesFromTheEnvironmentOnceAndIsNeverLogged) {
    const char* kept = std::getenv(BLSigningSecret::SETTING);
    std::string before = kept ? kept : "";
    ::setenv(BLSigningSecret::SETTING, "0123456789abcdef", 1);
    BLSigningSecret::Reset();
    vb::LogCapture log;
    EXPECT_EQ(BLSigningSecret::Get(), "0123456789abcdef");
    ::setenv(BLSigningSecret::SETTING, "changed-later!!!", 1);
    EXPECT_EQ(BLSigningSecret::Get(), "0123456789abcdef") << "read once";
    EXPECT_FALSE(log.Contains("0123456789abcdef"));

    ::unsetenv(BLSigningSecret::SETTING);
    BLSigningSecret::Reset();
    EXPECT_FALSE(BLSigningSecret::Available());
    BLSigningSecret::ReportMissing();
    BLSigningSecret::ReportMissing();
    EXPECT_EQ(log.Count("VELBROOK_KIT_SIGNING_SECRET is not set in the environment", vb::LogLevel::Error), 1);

    if (kept) ::setenv(BLSigningSecret::SETTING, before.c_str(), 1);
    BLSigningSecret::Reset();
}

// Nothing of the build folder carries a secret: the build has no such setting any more.
TEST(SigningSecretTest, TheBuildFolderHoldsNoSigningSetting) {
    std::ifstream cache(std::filesystem::path(VB_VELBROOK_BIN).parent_path() / "CMakeCache.txt");
    ASSERT_TRUE(cache.good());
    std::stringstream text;
    text << cache.rdbuf();
    EXPECT_EQ(text.str().find("VELBROOK_KIT_SIGNING_SECRET"), std::string::npos);
}

}  // namespace
}  // namespace Brightloop
