#pragma once
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldIO.h"
#include "kit/core/BLABTest.h"
#include "kit/core/BLModuleBase.h"

namespace Brightloop {

// What the remote configuration's clients share: the signed request to the backend's A/B-test
// endpoint, and the processing of its answer into the cache file, the joined tests and the value
// table. The device joins each test once per installation (ids kept in "pp_bl_ab_test_ids") and keeps
// a joined test's parameters until it matures or the backend cancels it.
class BLOVRemoteConfigAbstract : public BLModuleBase {
public:
    using FetchCallback = std::function<void(bool)>;

    static constexpr const char* REMOTE_CONFIG_JSON = "remoteConfig.json";
    static constexpr int DEFAULT_MATURATION_TIME = 7;
    static constexpr const char* KEY_ID = "id";
    static constexpr const char* KEY_NAME = "name";
    static constexpr const char* KEY_IS_NEW_USER_TEST = "is_new_user_test";
    static constexpr const char* KEY_START_TS = "startTs";
    static constexpr const char* KEY_END_TS = "endTs";
    static constexpr const char* KEY_MATURATION_TIME = "maturationTime";
    static constexpr const char* KEY_COHORT = "cohort";
    static constexpr const char* KEY_APP_ID = "app_id";
    static constexpr const char* KEY_TYPE = "type";
    static constexpr const char* KEY_OS = "os";
    static constexpr const char* KEY_BUILD = "build";
    static constexpr const char* KEY_STATUS = "status";
    static constexpr const char* KEY_QUALITY = "quality";
    static constexpr const char* KEY_LAST_UPDATE_USERID = "lastUpdateUserId";
    static constexpr const char* KEY_UPDATE_TIME = "updateTime";
    static constexpr const char* KEY_PARAMS = "params";
    static constexpr const char* KEY_PARAM_NAME = "param_name";
    static constexpr const char* KEY_PARAM_VALUE = "param_value";
    static constexpr const char* VALUE_CONFIG = "CONFIG";
    static constexpr const char* VALUE_ABTEST = "ABTEST";
    static constexpr const char* VALUE_CANCELED = "CANCELED";
    static constexpr const char* PP_ABTEST_IDS = "pp_bl_ab_test_ids";
    static constexpr const char* PP_ABTEST_IDS_SEPARATOR = ",";
    // The largest reply taken: a few MiB hold thousands of tests; a longer one is refused unread.
    static constexpr size_t MAX_REPLY_BYTES = 4u << 20;
    // The longest "maturationTime" in days (ten years); longer ones could not be dated.
    static constexpr int MAX_MATURATION_TIME = 3650;

    // The request.
    virtual void SetRequestURL();
    // The six headers, as defaults of the backend's origin only.
    void SetRequestHeader();
    // "Request sent : curl <URL> -H "name: ***" ..." (values never logged).
    void PrintRequest();
    virtual void FetchData(FetchCallback callback);
    void FetchDataFromApi(FetchCallback callback);

    // Processing of `_responseInfo`; a failure takes the failure path with the cache file unchanged.
    void OnFetchedData(FetchCallback callback);
    void GetCache();
    void GetResponse(const std::string& text);
    void HandleResponse(const vb::Json& root);
    void MergeCacheWithResponse();
    void UpdateCacheConfigs();
    void UpdateCacheAbtest();
    void ChangeAbtestCohort(vb::Json item);
    void UpdateRemoteConfigValues();
    void SaveCurrentAbTests();
    virtual void SaveABTestForSession(const BLABTest& test);
    std::vector<vb::Json> SortCache() const;
    void MergeVariables(const vb::Json& params);
    void MergeVariable(const std::string& name, const vb::Json& node);
    static bool IsNode(const vb::Json& item, const std::string& key, const std::string& value);
    static std::string GetNodeValue(const vb::Json& item, const std::string& key);
    static bool IsCanceled(const vb::Json& item);
    static bool IsStillMaturating(const vb::Json& item);
    static bool IsValidAbTest(const vb::Json& item);
    bool IsNewUserTest(const vb::Json& item);
    bool WasAlreadyAssignedToABTest(const std::string& id);
    static void SaveABTestIdLocally(const std::string& id);
    void SendCohortToAnalytics();
    void LogConfigs();
    static BLABTest ToABTest(const vb::Json& item);
    // "maturationTime" as whole days from 0 to MAX_MATURATION_TIME (absent or empty: 7); throws on
    // anything else.
    static int MaturationDays(const vb::Json& item);
    // Why an entry of a reply or of the cache cannot be used (empty when it can): an entry is an
    // object; a configuration or a test has a name that is text, "params" that is an object, a
    // "param_name" that is text, an id, start, status and flag that are text, numbers or booleans,
    // and a maturation time that reads as whole days.
    static std::string ItemProblem(const vb::Json& item);

    const std::string& RemoteConfigApiPath() const { return _requestUrl; }
    const vb::Json& CurrentCache() const { return _cache; }
    const std::vector<vb::Json>& ResponseAbtests() const { return _responseAbtests; }
    const std::vector<vb::Json>& ResponseConfigs() const { return _responseConfigs; }

protected:
    // The cache while it is joined: entries in order, with an index of their names.
    struct Entries {
        std::vector<std::optional<std::pair<std::string, vb::Json>>> list;
        std::unordered_map<std::string, size_t> index;
        void Set(const std::string& key, vb::Json value);
        void Erase(const std::string& key);
        // The cache object, in order (the entries are moved out).
        vb::Json ToJson();
    };
    // `_cache` as entries (it is left empty until they go back).
    Entries CacheEntries();
    std::unordered_set<std::string> AssignedTestIds();
    void ChangeAbtestCohort(vb::Json item, Entries& cache, std::unordered_set<std::string>& assigned);
    // Stores the ids of the tests joined since the last call.
    void SaveJoinedIds();
    std::unordered_map<std::string, size_t> _cacheIndex;
    std::vector<std::string> _joinedIds;

    // The failure path: "Fetch KO", the error as a warning, completion with failure, the cohort report.
    void FailurePath(const std::string& error, const FetchCallback& callback);
    // The endpoint base: the backend's address followed by "/v1/abtests/".
    std::string RemoteConfigApi() const;
    // "<base><app id>?first_opened=yyyy-MM-dd".
    std::string BaseRequestUrl() const;

    std::string _requestUrl;
    vb::Json _cache;
    // Cached items with their member names in the cache object.
    std::vector<std::pair<std::string, vb::Json>> _cacheAbtests, _cacheConfigs;
    std::vector<vb::Json> _responseAbtests, _responseConfigs;
    bool isNewUser = true;
    std::string _responseInfo;
};

}  // namespace Brightloop
