/*
 * Holds a full list of three ABTEST and two CONFIG variables for tests to serve or store, and a
 * live list that names two of them by id and type alone.
 */
#pragma once

namespace Brightloop::test {

// Lists as the backend sends them, for the configuration screen (the fixed clock reads 2024-03-07).
inline const char* kScreenFullList = R"([
  {"id":"ab-speed-a","type":"ABTEST","name":"jump_speed","cohort_name":"Fast jump","startTs":"2024-03-01T00:00:00","endTs":"2024-04-01T00:00:00","params":{"jump_force":"1.2","gravity":"0.9"}},
  {"id":"ab-speed-b","type":"ABTEST","name":"jump_speed","cohort_name":"Slow jump","startTs":"2024-03-01T00:00:00","endTs":"","device_id":"dev-42","params":{"jump_force":"0.8"}},
  {"id":"ab-coins","type":"ABTEST","name":"coin_rain","cohort_name":"Double coins","startTs":"2024-02-01T00:00:00","endTs":"2024-05-01T00:00:00","params":{"coin_multiplier":2}},
  {"id":"cfg-log","type":"CONFIG","name":"BLLogLevel","updated_at":"2024-03-02","params":{"BLLogLevel":1}},
  {"id":"cfg-ads","type":"CONFIG","name":"HighValueAds","build":"1.4.0","updated_at":"2024-03-05","params":{"HighValueAds":true}}
])";
// Both ids also occur in the full list, though there ab-coins comes before cfg-log, so a match has
// to go by id and not by position.
inline const char* kScreenLiveList = R"([{"id":"cfg-log","type":"CONFIG"},{"id":"ab-coins","type":"ABTEST"}])";

}  // namespace Brightloop::test
