#pragma once
#include <string>

#include "kit/core/qa/BLQAMode.h"

namespace Brightloop {

// What QA mode keeps between runs: the mode and the advertisement switch in the stored settings, the
// tester's token in protected storage, the variable lists in files of the save folder.
class BLQAModePersistenceClient {
public:
    static constexpr const char* QA_MODE_KEY = "bl_qa_mode";
    static constexpr const char* ADS_ENABLED_KEY = "bl_qa_mode_ads_enabled";
    static constexpr const char* API_TOKEN_KEY = "bl_qa_token";
    static constexpr const char* ALL_VARIABLES_FILE = "bl_qa_mode_remoteConfig.json";
    static constexpr const char* LIVE_VARIABLES_FILE = "bl_qa_mode_live_remoteConfig.json";
    static constexpr const char* ENABLED_IDS_FILE = "bl_qa_mode_enabled_ids_remoteConfig.json";
    static constexpr const char* DEPRECATED_ENABLED_FILE = "bl_qa_mode_enabled_remoteConfig.json";

    // "auto" or "manual"; anything else reads as unknown, and saving unknown deletes the key.
    static BLQAMode GetQAMode();
    static void SaveQAMode(BLQAMode mode);
    // On unless stored as 0 or less.
    static bool GetAdsEnabled();
    static void SaveAdsEnabled(bool enabled);
    // The token lives in protected storage. A copy left in the plain stored settings by an older
    // build is moved there and deleted from the settings the first time it is read.
    static std::string GetApiToken();
    static void SaveApiToken(const std::string& token);
    // The lists as JSON text; a missing file reads as "[]".
    static std::string GetAllVariables();
    static void SaveAllVariables(const std::string& json);
    static std::string GetLiveVariables();
    static void SaveLiveVariables(const std::string& json);
    static std::string GetEnabledVariableIds();
    static void SaveEnabledVariableIds(const std::string& json);
    // Removes the file an older build wrote in place of the enabled ids.
    static void DeleteDeprecatedData();

    static std::string FilePath(const std::string& fileName);

private:
    static std::string ReadFile(const std::string& fileName);
    static void WriteFile(const std::string& fileName, const std::string& text);
};

}  // namespace Brightloop
