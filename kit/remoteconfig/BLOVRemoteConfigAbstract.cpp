/*
 * Fetches configurations and A/B tests, joins them with the cached ones and writes the result into
 * the manager's variables. OnFetchedData runs the steps: GetCache loads and splits the cache,
 * GetResponse checks and splits the reply, MergeCacheWithResponse replaces the configurations and
 * joins tests, then the values are applied and the cache is written. The steps hand their results
 * on through _cache and the cache and response lists, so their order is fixed. Success and failure
 * both report completion, send the cohorts and call the callback, if there is one.
 */
#include "kit/remoteconfig/BLOVRemoteConfigAbstract.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/JsonFile.h"
#include "engine/core/TimeSpan.h"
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

// A text of nothing but blanks gives an empty one, since find_first_not_of then finds no start.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v"), e = s.find_last_not_of(" \t\r\n\f\v");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

BLRemoteConfigManager* Manager() { return BLRemoteConfigManager::Instance(); }

}  // namespace

// Not empty even when the backend's address is, so FetchDataFromApi tests the address itself.
std::string BLOVRemoteConfigAbstract::RemoteConfigApi() const { return KitEndpoints::BackendUrl() + "/v1/abtests/"; }

std::string BLOVRemoteConfigAbstract::BaseRequestUrl() const {
    vb::DateTime first =
        DateUtils::ConvertInvariant(vb::StoredSettings::GetString(BLCore::PP_DATE_FIRST_CO)).WithKind(vb::DateTimeKind::Local);
    // The stored time is marked as local and sent as a UTC day: 01:00 in a zone two hours ahead of
    // UTC is 23:00 of the day before, and that day is sent.
    return RemoteConfigApi() + vb::Application::identifier() + "?first_opened=" + first.ToUniversalTime().ToString("yyyy-MM-dd");
}

void BLOVRemoteConfigAbstract::SetRequestURL() { _requestUrl = BaseRequestUrl(); }

// Needs SetRequestURL first: the headers are filed under _requestUrl, and the Authorization value
// is calculated from it.
void BLOVRemoteConfigAbstract::SetRequestHeader() {
    const std::string& url = _requestUrl;
    vb::WebClient::SetDefaultHeader(url, "Content-Type", "application/json");
    vb::WebClient::SetDefaultHeader(url, "User-Agent", vb::SystemInfo::deviceModel());
    vb::WebClient::SetDefaultHeader(url, "Authorization", BLAPIHelpers::HmacAuthorization(url));
    vb::WebClient::SetDefaultHeader(url, "x-device-id", vb::SystemInfo::deviceUniqueIdentifier());
    vb::WebClient::SetDefaultHeader(url, "x-app-build", vb::Application::version());
    vb::WebClient::SetDefaultHeader(url, "x-os-version", CurrentPlatform::GetOsVersion());
}

// The header names are logged, their values are replaced. An exception while building the text is
// logged and does not stop the request.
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

// The address and the signing secret are tested before the request is signed. Both refusals go
// through FailurePath, so the start still completes and the callback is called.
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
    request.maxBodyBytes = MAX_REPLY_BYTES;
    // The promise may be settled after the component is destroyed. The lambdas hold a bare this,
    // so they test host before touching a member; with the host gone, the callback is not called
    // either.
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

// Leaves the variables alone, so values applied earlier from the cache stay in force.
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
        // Throws before the merge, so a bad reply does not replace cached entries or reach the
        // cache file.
        GetResponse(_responseInfo);
        MergeCacheWithResponse();
        UpdateRemoteConfigValues();
        SaveCurrentAbTests();
        // By now the new values are applied; a failed write is still reported as a failed fetch.
        if (!Cache::SaveCache(_cache)) throw std::runtime_error("the cache file could not be written");
    } catch (const std::exception& e) {
        FailurePath(std::string("[RemoteConfig] The response could not be processed: ") + e.what(), callback);
        return;
    }
    Log("Fetch OK");
    BLMainSettings* main = BLMainSettings::settings();
    // A missing key is logged and does not turn the fetch into a failure.
    if (!main || main->ApiKey.empty()) LogError("Orvella's API Key is missing in BLMainSettings.");
    LogConfigs();
    InitializationComplete(true);
    SendCohortToAnalytics();
    if (callback) callback(true);
}

void BLOVRemoteConfigAbstract::GetCache() {
    _cache = Cache::GetRoot();
    // A cached entry that cannot be used would fail every fetch from now on and keep its values for
    // ever: such a cache is set aside like a corrupt one.
    for (auto& [key, item] : _cache.items()) {
        // Entries of another type are not checked, as the second loop leaves them out of the
        // cache.
        if (!IsNode(item, KEY_TYPE, VALUE_ABTEST) && !IsNode(item, KEY_TYPE, VALUE_CONFIG)) continue;
        std::string problem = ItemProblem(item);
        if (problem.empty()) {
            try {
                // Called for what it may throw, such as on a start date that cannot be read; the
                // answer is not used.
                IsStillMaturating(item);
            } catch (const std::exception& e) {
                problem = std::string("its dates do not add up (") + e.what() + ")";
            }
        }
        if (!problem.empty()) {
            _cache = Cache::SetAside("its entry \"" + key + "\" cannot be used: " + problem);
            // The loop must end here: the line above replaced the object it was walking through.
            break;
        }
    }
    _cacheAbtests.clear();
    _cacheConfigs.clear();
    _cacheIndex.clear();
    Entries kept;
    for (auto& [key, item] : _cache.get_ref<vb::Json::object_t&>()) {
        if (IsNode(item, KEY_TYPE, VALUE_ABTEST))
            _cacheAbtests.emplace_back(key, item);
        else if (IsNode(item, KEY_TYPE, VALUE_CONFIG))
            _cacheConfigs.emplace_back(key, item);
        else
            continue;
        // Moved after the copy into its list; the other way round, the list would receive an
        // emptied value.
        kept.Set(key, std::move(item));
    }
    _cache = kept.ToJson();
}

void BLOVRemoteConfigAbstract::GetResponse(const std::string& text) {
    vb::Json root;
    std::string error;
    // The one reader, with its nesting limit: a reply nested thousands deep is refused, not recursed.
    if (!vb::JsonFile::Parse(text, root, error)) throw std::runtime_error("the response is not usable JSON: " + error);
    HandleResponse(root);
}

// Takes an array or an object of entries and fills the response lists at the end, so an exception
// leaves the former lists whole. An empty array is accepted, and the merge then removes the cached
// configurations.
void BLOVRemoteConfigAbstract::HandleResponse(const vb::Json& root) {
    if (!root.is_array() && !root.is_object()) throw std::runtime_error("the response is neither an array nor an object");
    // A reply that is an object of anything but entries (an error message, {}) is no list of entries:
    // taking it as an empty one would drop the cached configuration.
    if (root.is_object() && root.empty()) throw std::runtime_error("the response is an empty object, not a list of entries");
    std::vector<vb::Json> configs, abtests;
    size_t index = 0;
    for (const auto& item : root) {
        std::string problem = ItemProblem(item);
        // An entry of another type is passed over in an array but refuses a reply that is an
        // object, because such an object may be a message rather than a list.
        if (problem.empty() && root.is_object() && !IsNode(item, KEY_TYPE, VALUE_CONFIG) && !IsNode(item, KEY_TYPE, VALUE_ABTEST))
            problem = "an object that is no list of entries";
        if (!problem.empty())
            throw std::runtime_error("entry " + std::to_string(index) + " of the response: " + problem);
        ++index;
        if (IsNode(item, KEY_TYPE, VALUE_CONFIG))
            configs.push_back(item);
        else if (IsNode(item, KEY_TYPE, VALUE_ABTEST))
            abtests.push_back(item);
    }
    _responseConfigs = std::move(configs);
    _responseAbtests = std::move(abtests);
    for (const vb::Json& item : _responseConfigs) Log(item.dump());
    for (const vb::Json& item : _responseAbtests) Log(item.dump());
}

// Returns an empty text for a usable entry, else the reason. GetCache and HandleResponse share it,
// so cached and received entries meet the same rules.
std::string BLOVRemoteConfigAbstract::ItemProblem(const vb::Json& item) {
    if (!item.is_object()) return "not an object";
    // An entry that is neither a configuration nor a test is not used later, so its members do not
    // matter.
    if (!IsNode(item, KEY_TYPE, VALUE_CONFIG) && !IsNode(item, KEY_TYPE, VALUE_ABTEST)) return {};
    auto name = item.find(KEY_NAME);
    if (name == item.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return "\"name\" is not a text";
    auto params = item.find(KEY_PARAMS);
    if (params != item.end() && !params->is_object()) return "\"params\" is not an object";
    auto paramName = item.find(KEY_PARAM_NAME);
    if (paramName != item.end() && !paramName->is_string()) return "\"param_name\" is not a text";
    // These members are read through GetNodeValue, which would silently turn an object or array
    // into an empty text.
    for (const char* key : {KEY_ID, KEY_START_TS, KEY_STATUS, KEY_IS_NEW_USER_TEST, KEY_MATURATION_TIME}) {
        auto v = item.find(key);
        if (v != item.end() && (v->is_object() || v->is_array()))
            return std::string("\"") + key + "\" is not a text, a number or a boolean";
    }
    // MaturationDays throws on a bad number; here that becomes the reason for refusing the entry.
    try {
        MaturationDays(item);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Configurations go first, so that when a configuration and a newly joined test share a name, the
// test takes that name's place in _cache.
void BLOVRemoteConfigAbstract::MergeCacheWithResponse() {
    UpdateCacheConfigs();
    UpdateCacheAbtest();
}

// The join works on the cache as a list with an index of its names, so that its cost grows with the
// number of entries, not with its square (the library's ordered objects look every name up from the
// start); the cache object is made once at the end.
void BLOVRemoteConfigAbstract::Entries::Set(const std::string& key, vb::Json value) {
    auto found = index.find(key);
    // A name already held keeps its position and gets the new value; a new name goes to the end.
    if (found != index.end() && list[found->second]) {
        list[found->second]->second = std::move(value);
        return;
    }
    index[key] = list.size();
    list.emplace_back(std::in_place, key, std::move(value));
}

void BLOVRemoteConfigAbstract::Entries::Erase(const std::string& key) {
    auto found = index.find(key);
    if (found == index.end()) return;
    // The slot is emptied, not removed, so the positions in the index stay right. After a, b, c,
    // erasing b leaves c at 2, and setting b again puts it at 3.
    list[found->second].reset();
    index.erase(found);
}

vb::Json BLOVRemoteConfigAbstract::Entries::ToJson() {
    vb::Json::object_t object;
    // Appends straight to the object's underlying container, without its search for the name. The
    // index has already kept the names unique.
    auto& members = static_cast<vb::Json::object_t::Container&>(object);
    members.reserve(index.size());
    for (auto& entry : list)
        if (entry) members.emplace_back(std::move(entry->first), std::move(entry->second));
    // The values were moved out, so the list is spent and is emptied for reuse.
    list.clear();
    index.clear();
    return vb::Json(std::move(object));
}

// Takes the entries out of _cache and leaves an empty object behind. The caller has to assign
// ToJson() back to _cache on each way out, or the cache is lost.
BLOVRemoteConfigAbstract::Entries BLOVRemoteConfigAbstract::CacheEntries() {
    Entries entries;
    if (!_cache.is_object()) return entries;
    for (auto& [key, item] : _cache.get_ref<vb::Json::object_t&>()) entries.Set(key, std::move(item));
    _cache = vb::Json::object();
    return entries;
}

// Replaces the cached configurations as a whole: one that the reply no longer holds disappears.
void BLOVRemoteConfigAbstract::UpdateCacheConfigs() {
    Entries cache = CacheEntries();
    for (const auto& [key, item] : _cacheConfigs) cache.Erase(key);
    _cacheConfigs.clear();
    std::unordered_map<std::string, size_t> configAt;
    for (const vb::Json& item : _responseConfigs) {
        std::string name = GetNodeValue(item, KEY_NAME);
        cache.Set(name, item);
        auto same = configAt.find(name);
        if (same != configAt.end()) {
            // The last entry of a name wins in both the cache and the list, at the place of the
            // first: A=1, B, A=2 gives A=2, B.
            _cacheConfigs[same->second].second = item;
        } else {
            configAt.emplace(name, _cacheConfigs.size());
            _cacheConfigs.emplace_back(name, item);
        }
    }
    _cache = cache.ToJson();
}

// Keeps a running test as cached, with its own start and values, even if the reply describes it
// differently or leaves it out. Tests of the reply with no cached partner are offered to
// ChangeAbtestCohort.
void BLOVRemoteConfigAbstract::UpdateCacheAbtest() {
    // The response's tests by name, each taken once (the first of a name).
    std::unordered_multimap<std::string, size_t> byName;
    for (size_t i = 0; i < _responseAbtests.size(); ++i) byName.emplace(GetNodeValue(_responseAbtests[i], KEY_NAME), i);
    std::vector<bool> taken(_responseAbtests.size(), false);
    std::unordered_set<std::string> obsolete;
    for (const auto& [key, item] : _cacheAbtests) {
        // A cancelled or ended test goes without looking at the reply. A reply entry of the same
        // name stays untaken and is offered below, where its id is checked against those already
        // assigned.
        if (!IsValidAbTest(item)) {
            obsolete.insert(key);
            continue;
        }
        auto [first, last] = byName.equal_range(GetNodeValue(item, KEY_NAME));
        size_t found = _responseAbtests.size();
        for (auto it = first; it != last; ++it)
            if (!taken[it->second] && it->second < found) found = it->second;
        if (found == _responseAbtests.size()) continue;
        // A test cancelled by the backend is dropped, and also marked as taken so that it is not
        // offered again.
        if (IsCanceled(_responseAbtests[found])) obsolete.insert(key);
        taken[found] = true;
    }
    Entries cache = CacheEntries();
    for (const std::string& key : obsolete) cache.Erase(key);
    _cacheAbtests.erase(std::remove_if(_cacheAbtests.begin(), _cacheAbtests.end(), [&](auto& c) { return obsolete.count(c.first) > 0; }),
                        _cacheAbtests.end());
    if (_responseAbtests.empty()) {
        // The entries were taken out of _cache above, so they go back here too, without the
        // obsolete ones.
        _cache = cache.ToJson();
        Log("Response doesn't contain any A/B Test");
        return;
    }
    // Made after the removal, which shifted the positions in _cacheAbtests.
    _cacheIndex.clear();
    for (size_t i = 0; i < _cacheAbtests.size(); ++i) _cacheIndex[_cacheAbtests[i].first] = i;
    // Read once for the whole reply; ChangeAbtestCohort adds to it, so a second entry with the
    // same id is refused as well.
    std::unordered_set<std::string> assigned = AssignedTestIds();
    for (size_t i = 0; i < _responseAbtests.size(); ++i)
        if (!taken[i]) ChangeAbtestCohort(_responseAbtests[i], cache, assigned);
    SaveJoinedIds();
    _cache = cache.ToJson();
}

// Splits the stored text at its separators. An empty text gives a set holding one empty id, which
// does no harm because ids are tested for being empty before the lookup.
std::unordered_set<std::string> BLOVRemoteConfigAbstract::AssignedTestIds() {
    std::unordered_set<std::string> ids;
    std::string stored = vb::StoredSettings::GetString(PP_ABTEST_IDS);
    size_t start = 0;
    for (;;) {
        size_t comma = stored.find(PP_ABTEST_IDS_SEPARATOR, start);
        ids.insert(stored.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return ids;
        // Stepping by one relies on a separator one character long.
        start = comma + 1;
    }
}

// The form for a single test: it prepares the entries, ids and index that UpdateCacheAbtest
// otherwise shares among the tests of a reply, and stores the outcome at once.
void BLOVRemoteConfigAbstract::ChangeAbtestCohort(vb::Json item) {
    Entries cache = CacheEntries();
    std::unordered_set<std::string> assigned = AssignedTestIds();
    _cacheIndex.clear();
    for (size_t i = 0; i < _cacheAbtests.size(); ++i) _cacheIndex[_cacheAbtests[i].first] = i;
    ChangeAbtestCohort(std::move(item), cache, assigned);
    SaveJoinedIds();
    _cache = cache.ToJson();
}

// Joins a test unless it is cancelled, its id was assigned before, or it is for new users and this
// user is not one. The item is a copy because its start is overwritten.
void BLOVRemoteConfigAbstract::ChangeAbtestCohort(vb::Json item, Entries& cache, std::unordered_set<std::string>& assigned) {
    if (IsCanceled(item)) return;
    std::string id = GetNodeValue(item, KEY_ID);
    // An item without an id passes this test, and is not recorded below.
    if (!id.empty() && assigned.count(id)) return;
    if (IsNewUserTest(item) && !isNewUser) return;
    std::string name = GetNodeValue(item, KEY_NAME);
    Log("Attribution changed with new A/B Test : " + name);
    // The maturation time counts from the moment of joining on this device, so the stamp replaces
    // a start sent by the backend. It is written before the item is stored.
    item[KEY_START_TS] = DateUtils::ToInvariantText(DateUtils::Now());
    cache.Set(name, item);
    auto same = _cacheIndex.find(name);
    if (same != _cacheIndex.end()) {
        // The list and its index follow the entries: a test of the same name is replaced in place,
        // as Entries::Set does.
        _cacheAbtests[same->second].second = item;
    } else {
        _cacheIndex.emplace(name, _cacheAbtests.size());
        _cacheAbtests.emplace_back(name, item);
    }
    if (!id.empty() && assigned.insert(id).second) _joinedIds.push_back(id);
}

void BLOVRemoteConfigAbstract::SaveJoinedIds() {
    if (_joinedIds.empty()) return;
    // One write for every test joined by this reply, not one stored rewrite each.
    std::string stored = vb::StoredSettings::GetString(PP_ABTEST_IDS);
    // With "12" stored and 15 and 18 joined, the text becomes 12, 15, 18 with separators between;
    // into an empty text the first id goes without one.
    for (const std::string& id : _joinedIds) stored += (stored.empty() ? "" : PP_ABTEST_IDS_SEPARATOR) + id;
    // Emptied so that the next reply does not store these ids again.
    _joinedIds.clear();
    vb::StoredSettings::SetString(PP_ABTEST_IDS, stored);
    vb::StoredSettings::Save();
}

// Configurations first, tests after, each in cache order. As later values overwrite earlier ones,
// a configuration with speed 1 and a test with speed 2 leave speed at 2.
std::vector<vb::Json> BLOVRemoteConfigAbstract::SortCache() const {
    std::vector<vb::Json> sorted;
    for (const auto& item : _cache)
        if (IsNode(item, KEY_TYPE, VALUE_CONFIG)) sorted.push_back(item);
    for (const auto& item : _cache)
        if (IsNode(item, KEY_TYPE, VALUE_ABTEST)) sorted.push_back(item);
    return sorted;
}

// An entry gives its values as a params object or as one name and value; the object wins if both
// are there. A name without a value is merged as null.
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
    // Names the manager does not know are ignored, so the backend can change a variable but not
    // add one.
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
    // Reads _cacheAbtests, so GetCache or the merge must have run before.
    for (const auto& [key, item] : _cacheAbtests) SaveABTestForSession(ToABTest(item));
}

void BLOVRemoteConfigAbstract::SaveABTestForSession(const BLABTest& test) {
    BLRemoteConfigManager* manager = Manager();
    if (!manager) return;
    auto& list = manager->CurrentABTests;
    // Runs both at the start and after a fetch; comparing ids keeps a test from being listed
    // twice. A test already listed is neither updated nor removed.
    if (std::none_of(list.begin(), list.end(), [&](const BLABTest& t) { return t.Id == test.Id; })) list.push_back(test);
}

// Compares as text, so the number 1 matches "1". A missing member does not match, even against an
// empty value.
bool BLOVRemoteConfigAbstract::IsNode(const vb::Json& item, const std::string& key, const std::string& value) {
    return item.is_object() && item.contains(key) && GetNodeValue(item, key) == value;
}

// An empty result can mean a missing member, an object, an array or a text that is really empty.
// Null gives the text "null".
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
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+14"
    // gives 14.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), days);
    // The second test refuses leftovers such as "14 days", where the number ends before the text
    // does; a number too large for an int fails the first.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("\"maturationTime\" is not a whole number of days: " + text);
    if (days < 0 || days > MAX_MATURATION_TIME)
        throw std::runtime_error("\"maturationTime\" " + text + " is outside 0.." + std::to_string(MAX_MATURATION_TIME) + " days");
    return days;
}

// A test without a start is not running. Otherwise it runs until its start plus the maturation
// days, and at that exact moment it is over. An unusable number of days throws.
bool BLOVRemoteConfigAbstract::IsStillMaturating(const vb::Json& item) {
    std::string start = GetNodeValue(item, KEY_START_TS);
    if (start.empty()) return false;
    // Checked: a start near the end of the calendar ends at its last day rather than overflowing.
    vb::DateTime begun = DateUtils::ConvertInvariant(start);
    // Widened before multiplying, because the ticks of a few days already exceed an int.
    int64_t span = static_cast<int64_t>(MaturationDays(item)) * vb::TimeSpan::TicksPerDay, endTicks = 0;
    if (__builtin_add_overflow(begun.Ticks(), span, &endTicks) || endTicks > vb::DateTime::MaxTicks)
        endTicks = vb::DateTime::MaxTicks;
    return DateUtils::Now().Ticks() < endTicks;
}

bool BLOVRemoteConfigAbstract::IsValidAbTest(const vb::Json& item) {
    // Cancellation is tested first, so the dates of a cancelled test are not read at all.
    return !item.is_null() && !IsCanceled(item) && IsStillMaturating(item);
}

// A missing member counts as true, which keeps existing users out of the test; an unreadable one
// is logged and counts as false, which lets them in.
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
            // Whole pieces are compared, so "1" is not found in a stored "12".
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

// Adds one id and writes at once, unlike SaveJoinedIds, which collects them. An id already stored,
// or an empty one, changes nothing.
void BLOVRemoteConfigAbstract::SaveABTestIdLocally(const std::string& id) {
    if (id.empty()) return;
    std::string stored = vb::StoredSettings::GetString(PP_ABTEST_IDS);
    size_t start = 0;
    for (;;) {
        size_t comma = stored.find(PP_ABTEST_IDS_SEPARATOR, start);
        // An empty stored text still yields one empty piece; the last condition keeps that from
        // counting as a match.
        if (stored.substr(start, comma == std::string::npos ? std::string::npos : comma - start) == id && !stored.empty())
            return;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    vb::StoredSettings::SetString(PP_ABTEST_IDS, stored.empty() ? id : stored + PP_ABTEST_IDS_SEPARATOR + id);
    vb::StoredSettings::Save();
}

// Two current tests and one attributed by a network are sent as cohort_0, cohort_1 and cohort_2,
// in that order. With none, no event is sent.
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
    BLAnalytics::NewDesignEvent("RemoteConfigCohort", fields);
}

void BLOVRemoteConfigAbstract::LogConfigs() {
    for (const vb::Json& item : _responseConfigs) Log(item.dump());
    for (const vb::Json& item : _responseAbtests) Log(item.dump());
}

// Members are taken over as text without conversion, and a missing one is left empty; the dates
// and the maturation time are not checked here.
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
