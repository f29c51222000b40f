/*
 * Reads and writes QA state straight from storage on each call, with nothing cached in memory.
 * Settings writes end with Save, and the variable lists go through ReadFile and WriteFile as plain
 * text that is not parsed here. GetApiToken is the one getter that can also write: it may move a
 * token between stores before returning it, so a read can change both stores.
 */
#include "kit/core/qa/BLQAModePersistenceClient.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/qa/BLQAProtectedStorage.h"

namespace Brightloop {

// The match is exact and case-sensitive: a stored "Auto" reads as unknown.
BLQAMode BLQAModePersistenceClient::GetQAMode() {
    std::string text = vb::StoredSettings::GetString(QA_MODE_KEY);
    if (text == "auto") return BLQAMode::Auto;
    if (text == "manual") return BLQAMode::manual;
    return BLQAMode::unknown;
}

void BLQAModePersistenceClient::SaveQAMode(BLQAMode mode) {
    switch (mode) {
        case BLQAMode::Auto: vb::StoredSettings::SetString(QA_MODE_KEY, "auto"); break;
        case BLQAMode::manual: vb::StoredSettings::SetString(QA_MODE_KEY, "manual"); break;
        default: vb::StoredSettings::DeleteKey(QA_MODE_KEY); break;
    }
    vb::StoredSettings::Save();
}

// The default of 1 makes a missing key read as on; a stored 0 fails the test and reads as off.
bool BLQAModePersistenceClient::GetAdsEnabled() { return vb::StoredSettings::GetInt(ADS_ENABLED_KEY, 1) > 0; }

void BLQAModePersistenceClient::SaveAdsEnabled(bool enabled) {
    vb::StoredSettings::SetInt(ADS_ENABLED_KEY, enabled ? 1 : 0);
    vb::StoredSettings::Save();
}

std::string BLQAModePersistenceClient::GetApiToken() {
    // The protected copy is read first because it wins when both stores hold a token.
    std::string token = BLQAProtectedStorage::Get(API_TOKEN_KEY);
    if (vb::StoredSettings::HasKey(API_TOKEN_KEY)) {
        // A token in the clear: keep it protected, and only then drop the plain copy, so that a
        // failing store loses nothing.
        std::string plain = vb::StoredSettings::GetString(API_TOKEN_KEY);
        // Evaluated left to right: a protected token makes the plain one redundant, an empty plain
        // one has nothing to keep, and only otherwise is Set tried. With no protected token and
        // "abc" in the settings, a successful Set returns "abc" and deletes the plain key.
        bool kept = !token.empty() || plain.empty() || BLQAProtectedStorage::Set(API_TOKEN_KEY, plain);
        if (kept) {
            if (token.empty()) token = plain;
            vb::StoredSettings::DeleteKey(API_TOKEN_KEY);
            vb::StoredSettings::Save();
            vb::Log::Info("[BL QA] The QA token moved from the stored settings to protected storage");
        } else {
            vb::Log::Warning("[BL QA] The QA token could not be moved to protected storage");
            // The plain copy stays in the settings, so the caller still gets a token and the next
            // call tries the move again.
            token = plain;
        }
    }
    return token;
}

void BLQAModePersistenceClient::SaveApiToken(const std::string& token) {
    // Set runs first, and a failure short-circuits the test, so the plain copy is deleted only
    // once the new token is kept.
    if (BLQAProtectedStorage::Set(API_TOKEN_KEY, token) && vb::StoredSettings::HasKey(API_TOKEN_KEY)) {
        vb::StoredSettings::DeleteKey(API_TOKEN_KEY);
        vb::StoredSettings::Save();
    }
}

std::string BLQAModePersistenceClient::GetAllVariables() { return ReadFile(ALL_VARIABLES_FILE); }
void BLQAModePersistenceClient::SaveAllVariables(const std::string& json) { WriteFile(ALL_VARIABLES_FILE, json); }
std::string BLQAModePersistenceClient::GetLiveVariables() { return ReadFile(LIVE_VARIABLES_FILE); }
void BLQAModePersistenceClient::SaveLiveVariables(const std::string& json) { WriteFile(LIVE_VARIABLES_FILE, json); }
std::string BLQAModePersistenceClient::GetEnabledVariableIds() { return ReadFile(ENABLED_IDS_FILE); }
void BLQAModePersistenceClient::SaveEnabledVariableIds(const std::string& json) { WriteFile(ENABLED_IDS_FILE, json); }

void BLQAModePersistenceClient::DeleteDeprecatedData() {
    std::error_code ec;
    // The error code overload does not throw, and a file that is already gone is no error, so this
    // can be called repeatedly.
    std::filesystem::remove(FilePath(DEPRECATED_ENABLED_FILE), ec);
}

std::string BLQAModePersistenceClient::FilePath(const std::string& fileName) {
    return (std::filesystem::path(vb::Application::persistentDataPath()) / fileName).string();
}

// Only a file that cannot be opened gives "[]"; one that exists but is empty gives an empty
// string.
std::string BLQAModePersistenceClient::ReadFile(const std::string& fileName) {
    std::ifstream in(FilePath(fileName), std::ios::binary);
    if (!in) return "[]";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BLQAModePersistenceClient::WriteFile(const std::string& fileName, const std::string& text) {
    std::error_code ec;
    std::filesystem::path path = FilePath(fileName);
    // The result is not checked here: without the folder, opening the stream below fails and is
    // logged there.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Beside the file, then over it: a run that stops half-way leaves the old list whole.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename, so the finished file is what gets
        // moved.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open or write shows up here at the latest; returning now leaves the previous
        // list in place.
        if (!out.flush()) {
            vb::Log::Error("[BL QA] Cannot write " + path.string());
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) vb::Log::Error("[BL QA] Cannot write " + path.string() + ": " + ec.message());
}

}  // namespace Brightloop
