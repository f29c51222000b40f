#include "kit/remoteconfig/BLOVRemoteConfigAbstract.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SystemInfo.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLMainSettings.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "kit/core/tools/DateUtils.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/remoteconfig/Cache.h"
#include "kit/rest/BLAPIHelpers.h"
#include "kit/rest/BLSigningSecret.h"

namespace Brightloop {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v"), e = s.find_last_not_of(" \t\r\n\f\v");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

BLRemoteConfigManager* Manager() { return BLRemoteConfigManager::Instance(); }

}  // namespace

std::string BLOVRemoteConfigAbstract::RemoteConfigApi() const { return KitEndpoints::BackendUrl() + "/v1/abtests/"; }

std::string BLOVRemoteConfigAbstract::BaseRequestUrl() const {
    vb::DateTime first =
        DateUtils::ConvertInvariant(vb::StoredSettings::GetString(BLCore::PP_DATE_FIRST_CO)).WithKind(vb::DateTimeKind::Local);
    return RemoteConfigApi() + vb::Application::identifier() + "?first_opened=" + first.ToUniversalTime().ToString("yyyy-MM-dd");
}

void BLOVRemoteConfigAbstract::SetRequestURL() { _requestUrl = BaseRequestUrl(); }

void BLOVRemoteConfigAbstract::SetRequestHeader() {
    const std::string& url = _requestUrl;
    vb::WebClient::SetDefaultHeader(url, "Content-Type", "application/json");
    vb::WebClient::SetDefaultHeader(url, "User-Agent", vb::SystemInfo::deviceModel());
    vb::WebClient::SetDefaultHeader(url, "Authorization", BLAPIHelpers::HmacAuthorization(url));
    vb::WebClient::SetDefaultHeader(url, "x-device-id", vb::SystemInfo::deviceUniqueIdentifier());
    vb::WebClient::SetDefaultHeader(url, "x-app-build", vb::Application::version());
    vb::WebClient::SetDefaultHeader(url, "x-os-version", CurrentPlatform::GetOsVersion());
}

void BLOVRemoteConfigAbstract::PrintRequest() {
    try {
        std::string text = "curl " + BLAPIHelpers::RedactUrl(_requestUrl) + " ";
        for (const auto& header : vb::WebClient::DefaultHeaders(_requestUrl))
            text += "-H \"" + header.first + ": " + BLAPIHelpers::REDACTED + "\" ";
        Log("Request sent : " + text);
    } catch (const std::exception& e) {
        Log(std::string("Exception :") + e.what());
    }
}

void BLOVRemoteConfigAbstract::FetchData(FetchCallback callback) { FetchDataFromApi(std::move(callback)); }

void BLOVRemoteConfigAbstract::FetchDataFromApi(FetchCallback callback) {
    SetRequestURL();
    if (KitEndpoints::BackendUrl().empty()) {
        FailurePath("The backend's address is not set: no request was sent", callback);
        return;
    }
    if (!BLSigningSecret::Available()) {
        BLSigningSecret::ReportMissing();
        FailurePath(BLAPIHelpers::MissingSecretMessage(), callback);
        return;
    }
    SetRequestHeader();
    PrintRequest();
    vb::WebRequest request;
    request.url = _requestUrl;
    vb::Ref<vb::Component> host(Host());
    auto promise = vb::WebClient::Send(request);
    promise->Then([this, host, callback](const vb::WebResult& result) {
        if (!host) return;
        _responseInfo = result.body;
        OnFetchedData(callback);
    });
    promise->Catch([this, host, callback](const vb::WebResult& result) {
        if (!host) return;
        FailurePath("[RemoteConfig] request failed: " + std::to_string(result.status) + " " + result.message, callback);
    });
}

void BLOVRemoteConfigAbstract::FailurePath(const std::string& error, const FetchCallback& callback) {
    Log("Fetch KO");
    vb::Log::Warning(error);
    InitializationComplete(false);
    SendCohortToAnalytics();
    if (callback) callback(false);
}

void BLOVRemoteConfigAbstract::OnFetchedData(FetchCallback callback) {
    try {
        GetCache();
        GetResponse(_responseInfo);
        MergeCacheWithResponse();
        UpdateRemoteConfigValues();
        SaveCurrentAbTests();
        if (!Cache::SaveCache(_cache)) throw std::runtime_error("the cache file could not be written");
    } catch (const std::exception& e) {
        FailurePath(std::string("[RemoteConfig] The response could not be processed: ") + e.what(), callback);
        return;
    }
    Log("Fetch OK");
    BLMainSettings* main = BLMainSettings::settings();
    if (!main || main->ApiKey.empty()) LogError("Orvella's API Key is missing in BLMainSettings.");
    LogConfigs();
    InitializationComplete(true);
    SendCohortToAnalytics();
    if (callback) callback(true);
}

void BLOVRemoteConfigAbstract::GetCache() {
    _cache = Cache::GetRoot();
    _cacheAbtests.clear();
    _cacheConfigs.clear();
    vb::Json kept = vb::Json::object();
    for (auto& [key, item] : _cache.items()) {
        if (IsNode(item, KEY_TYPE, VALUE_ABTEST))
            _cacheAbtests.emplace_back(key, item);
        else if (IsNode(item, KEY_TYPE, VALUE_CONFIG))
            _cacheConfigs.emplace_back(key, item);
        else
            continue;
        kept[key] = item;
    }
    _cache = std::move(kept);
}

void BLOVRemoteConfigAbstract::GetResponse(const std::string& text) {
    vb::Json root = vb::Json::parse(text);  // throws on text that is not JSON
    HandleResponse(root);
}

void BLOVRemoteConfigAbstract::HandleResponse(const vb::Json& root) {
    if (!root.is_array() && !root.is_object()) throw std::runtime_error("the response is neither an array nor an object");
    _responseConfigs.clear();
    _responseAbtests.clear();
    for (const auto& item : root) {
        Log(item.dump());
        if (IsNode(item, KEY_TYPE, VALUE_CONFIG)) {
            _responseConfigs.push_back(item);
        } else if (IsNode(item, KEY_TYPE, VALUE_ABTEST)) {
            MaturationDays(item);  // a test the device could never leave is refused with the whole response
            _responseAbtests.push_back(item);
        }
    }
}

void BLOVRemoteConfigAbstract::MergeCacheWithResponse() {
    UpdateCacheConfigs();
    UpdateCacheAbtest();
}

void BLOVRemoteConfigAbstract::UpdateCacheConfigs() {
    for (const auto& [key, item] : _cacheConfigs) _cache.erase(key);
    _cacheConfigs.clear();
    for (const vb::Json& item : _responseConfigs) {
        std::string name = GetNodeValue(item, KEY_NAME);
        _cache[name] = item;
        auto same = std::find_if(_cacheConfigs.begin(), _cacheConfigs.end(), [&](auto& c) { return c.first == name; });
        if (same != _cacheConfigs.end())
            same->second = item;
        else
            _cacheConfigs.emplace_back(name, item);
    }
}

void BLOVRemoteConfigAbstract::UpdateCacheAbtest() {
    std::vector<vb::Json> remaining = _responseAbtests;
    std::vector<std::string> obsolete;
    for (const auto& [key, item] : _cacheAbtests) {
        if (!IsValidAbTest(item)) {
            obsolete.push_back(key);
            continue;
        }
        std::string name = GetNodeValue(item, KEY_NAME);
        auto found = std::find_if(remaining.begin(), remaining.end(),
                                  [&](const vb::Json& r) { return GetNodeValue(r, KEY_NAME) == name; });
        if (found == remaining.end()) continue;
        if (IsCanceled(*found)) obsolete.push_back(key);
        remaining.erase(found);
    }
    for (const std::string& key : obsolete) {
        _cache.erase(key);
        _cacheAbtests.erase(std::remove_if(_cacheAbtests.begin(), _cacheAbtests.end(), [&](auto& c) { return c.first == key; }),
                            _cacheAbtests.end());
    }
    if (_responseAbtests.empty()) {
        Log("Response doesn't contain any A/B Test");
        return;
    }
    for (vb::Json& item : remaining) ChangeAbtestCohort(item);
}

void BLOVRemoteConfigAbstract::ChangeAbtestCohort(vb::Json item) {
    if (IsCanceled(item)) return;
    std::string id = GetNodeValue(item, KEY_ID);
    if (WasAlreadyAssignedToABTest(id)) return;
    if (IsNewUserTest(item) && !isNewUser) return;
    std::string name = GetNodeValue(item, KEY_NAME);
    Log("Attribution changed with new A/B Test : " + name);
    item[KEY_START_TS] = DateUtils::ToInvariantText(DateUtils::Now());
    _cache[name] = item;
    auto same = std::find_if(_cacheAbtests.begin(), _cacheAbtests.end(), [&](auto& c) { return c.first == name; });
    if (same != _cacheAbtests.end())
        same->second = item;
    else
        _cacheAbtests.emplace_back(name, item);
    SaveABTestIdLocally(id);
}

std::vector<vb::Json> BLOVRemoteConfigAbstract::SortCache() const {
    std::vector<vb::Json> sorted;
    for (const auto& item : _cache)
        if (IsNode(item, KEY_TYPE, VALUE_CONFIG)) sorted.push_back(item);
    for (const auto& item : _cache)
        if (IsNode(item, KEY_TYPE, VALUE_ABTEST)) sorted.push_back(item);
    return sorted;
}

void BLOVRemoteConfigAbstract::UpdateRemoteConfigValues() {
    for (const vb::Json& item : SortCache()) {
        if (item.contains(KEY_PARAMS) && item[KEY_PARAMS].is_object())
            MergeVariables(item[KEY_PARAMS]);
        else if (item.contains(KEY_PARAM_NAME))
            MergeVariable(GetNodeValue(item, KEY_PARAM_NAME),
                          item.contains(KEY_PARAM_VALUE) ? item[KEY_PARAM_VALUE] : vb::Json());
    }
}

void BLOVRemoteConfigAbstract::MergeVariables(const vb::Json& params) {
    for (const auto& [name, value] : params.items()) MergeVariable(name, value);
}

void BLOVRemoteConfigAbstract::MergeVariable(const std::string& name, const vb::Json& node) {
    BLRemoteConfigManager* manager = Manager();
    if (!manager) return;
    auto it = manager->ValuesDictionary.find(name);
    if (it == manager->ValuesDictionary.end()) return;
    if (node.is_number())
        it->second = node.get<double>();
    else if (node.is_boolean())
        it->second = node.get<bool>();
    else if (node.is_string())
        it->second = node.get<std::string>();
    else if (node.is_null())
        it->second = std::string("null");
    else
        it->second = std::string();
    Log(name + " = " + BLRemoteConfig::ToText(it->second));
}

void BLOVRemoteConfigAbstract::SaveCurrentAbTests() {
    if (_cacheAbtests.empty()) {
        Log("No current A/B Test running.");
        return;
    }
    for (const auto& [key, item] : _cacheAbtests) SaveABTestForSession(ToABTest(item));
}

void BLOVRemoteConfigAbstract::SaveABTestForSession(const BLABTest& test) {
    BLRemoteConfigManager* manager = Manager();
    if (!manager) return;
    auto& list = manager->CurrentABTests;
    if (std::none_of(list.begin(), list.end(), [&](const BLABTest& t) { return t.Id == test.Id; })) list.push_back(test);
}

bool BLOVRemoteConfigAbstract::IsNode(const vb::Json& item, const std::string& key, const std::string& value) {
    return item.is_object() && item.contains(key) && GetNodeValue(item, key) == value;
}

std::string BLOVRemoteConfigAbstract::GetNodeValue(const vb::Json& item, const std::string& key) {
    if (!item.is_object() || !item.contains(key)) return {};
    const vb::Json& v = item[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() || v.is_array()) return {};
    return v.dump();  // numbers as written, true/false, null
}

bool BLOVRemoteConfigAbstract::IsCanceled(const vb::Json& item) { return IsNode(item, KEY_STATUS, VALUE_CANCELED); }

int BLOVRemoteConfigAbstract::MaturationDays(const vb::Json& item) {
    std::string text = Trim(GetNodeValue(item, KEY_MATURATION_TIME));
    if (text.empty()) return DEFAULT_MATURATION_TIME;
    int days = 0;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), days);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("\"maturationTime\" is not a whole number of days: " + text);
    return days;
}

bool BLOVRemoteConfigAbstract::IsStillMaturating(const vb::Json& item) {
    std::string start = GetNodeValue(item, KEY_START_TS);
    if (start.empty()) return false;
    vb::DateTime end = DateUtils::ConvertInvariant(start).AddDays(MaturationDays(item));
    return DateUtils::Now().Ticks() < end.Ticks();
}

bool BLOVRemoteConfigAbstract::IsValidAbTest(const vb::Json& item) {
    return !item.is_null() && !IsCanceled(item) && IsStillMaturating(item);
}

bool BLOVRemoteConfigAbstract::IsNewUserTest(const vb::Json& item) {
    if (!item.is_object() || !item.contains(KEY_IS_NEW_USER_TEST)) return true;
    std::string text = Lower(Trim(GetNodeValue(item, KEY_IS_NEW_USER_TEST)));
    if (text == "true") return true;
    if (text == "false") return false;
    LogCritical({"\"is_new_user_test\" is not a boolean: " + GetNodeValue(item, KEY_IS_NEW_USER_TEST)});
    return false;
}

bool BLOVRemoteConfigAbstract::WasAlreadyAssignedToABTest(const std::string& id) {
    if (id.empty()) return false;
    try {
        std::string stored = vb::StoredSettings::GetString(PP_ABTEST_IDS);
        size_t start = 0;
        for (;;) {
            size_t comma = stored.find(PP_ABTEST_IDS_SEPARATOR, start);
            if (stored.substr(start, comma == std::string::npos ? std::string::npos : comma - start) == id) return true;
            if (comma == std::string::npos) return false;
            start = comma + 1;
        }
    } catch (const std::exception& e) {
        LogError(std::string("Exception: Can't detect if user was already assigned to ABTEST (return false - user "
                             "considered as never assigned)") +
                 e.what());
        return false;
    }
}

void BLOVRemoteConfigAbstract::SaveABTestIdLocally(const std::string& id) {
    if (id.empty()) return;
    std::string stored = vb::StoredSettings::GetString(PP_ABTEST_IDS);
    size_t start = 0;
    for (;;) {
        size_t comma = stored.find(PP_ABTEST_IDS_SEPARATOR, start);
        if (stored.substr(start, comma == std::string::npos ? std::string::npos : comma - start) == id && !stored.empty())
            return;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    vb::StoredSettings::SetString(PP_ABTEST_IDS, stored.empty() ? id : stored + PP_ABTEST_IDS_SEPARATOR + id);
    vb::StoredSettings::Save();
}

void BLOVRemoteConfigAbstract::SendCohortToAnalytics() {
    BLRemoteConfigManager* manager = Manager();
    std::vector<BLABTest> all;
    if (manager) {
        all = manager->CurrentABTests;
        all.insert(all.end(), manager->NetworkAttributedABTests.begin(), manager->NetworkAttributedABTests.end());
    }
    if (all.empty()) {
        Log("No A/B Test to send to analytics");
        return;
    }
    BLAnalytics::Fields fields;
    for (size_t i = 0; i < all.size(); ++i) fields.emplace_back("cohort_" + std::to_string(i), all[i].Id);
    BLAnalytics::NewDesignEvent("RemoteConfigCohort", 0.0, fields);
}

void BLOVRemoteConfigAbstract::LogConfigs() {
    for (const vb::Json& item : _responseConfigs) Log(item.dump());
    for (const vb::Json& item : _responseAbtests) Log(item.dump());
}

BLABTest BLOVRemoteConfigAbstract::ToABTest(const vb::Json& item) {
    BLABTest t;
    t.Id = GetNodeValue(item, KEY_ID);
    t.Name = GetNodeValue(item, KEY_NAME);
    t.StartTs = GetNodeValue(item, KEY_START_TS);
    t.EndTs = GetNodeValue(item, KEY_END_TS);
    t.MaturationTime = GetNodeValue(item, KEY_MATURATION_TIME);
    t.Cohort = GetNodeValue(item, KEY_COHORT);
    t.AppId = GetNodeValue(item, KEY_APP_ID);
    t.Type = GetNodeValue(item, KEY_TYPE);
    t.Platform = GetNodeValue(item, KEY_OS);
    t.Build = GetNodeValue(item, KEY_BUILD);
    t.Status = GetNodeValue(item, KEY_STATUS);
    t.Quality = GetNodeValue(item, KEY_QUALITY);
    t.LastUpdateUserId = GetNodeValue(item, KEY_LAST_UPDATE_USERID);
    t.UpdateTime = GetNodeValue(item, KEY_UPDATE_TIME);
    return t;
}

}  // namespace Brightloop
