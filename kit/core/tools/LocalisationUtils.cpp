/*
 * Asks the geolocation service for country and region codes and decides which privacy regions a
 * location belongs to. GetLocalisationCode sends one request and later hands a Location to the
 * callback; the two checks only compare that location's codes with fixed lists. An empty location,
 * the answer after a failure, matches none of them, so both checks then say false.
 */
#include "kit/core/tools/LocalisationUtils.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "hosted/DeferredAnswers.h"
#include "kit/core/tools/CountryCode.h"
#include "kit/core/tools/KitEndpoints.h"

namespace Brightloop {

const std::vector<std::string>& LocalisationUtils::GetCountryCodesGDPR() {
    // These literals repeat the values in CountryCode, so a change to one list must be made in the
    // other too.
    static const std::vector<std::string> codes{"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                                                "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL",
                                                "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    return codes;
}

bool LocalisationUtils::isGDPRApplied(const Location& location) {
    const auto& codes = GetCountryCodesGDPR();
    if (std::find(codes.begin(), codes.end(), location.countryCode) != codes.end()) return true;
    // Country and region must both match: "US" with "CA" applies, "US" with "NY" does not. Norway
    // is false here but true in isEEA.
    return location.countryCode == CountryCode::USA && location.regionCode == RegionCode::California;
}

bool LocalisationUtils::isEEA(const Location& location) {
    for (const char* c : {CountryCode::Liechtenstein, CountryCode::Norway, CountryCode::Iceland, CountryCode::Switzerland})
        if (location.countryCode == c) return true;
    const auto& codes = GetCountryCodesGDPR();
    return std::find(codes.begin(), codes.end(), location.countryCode) != codes.end();
}

void LocalisationUtils::GetLocalisationCode(std::function<void(const Location&)> callback) {
    // Trailing slashes are removed because "/json/" is added below with its own; an address of
    // slashes alone counts as empty.
    std::string base = KitEndpoints::GeolocationUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        // A build without a geolocation address (the shipped one) knows no location: that is expected,
        // not an error, and there is nothing to ask; the answer comes on the next frame like any other.
        vb::hosted::DeferredAnswers::Post([callback] {
            vb::Log::Warning("No geolocation address is set : the location is unknown");
            if (callback) callback(Location{});
        });
        return;
    }
    // The shared way out for a bad answer or a failed request: one log line, then an empty
    // location. It holds its own copy of the callback, which must outlive this call.
    auto fail = [callback](const std::string& why) {
        vb::Log::Error("An error happened when trying to get country code : " + why);
        if (callback) callback(Location{});
    };
    vb::WebRequest request;
    request.url = base + "/json/";
    request.query = {{"key", KitEndpoints::GeolocationKey()}};
    request.maxBodyBytes = 64u << 10;  // two codes in a small object
    vb::WebClient::Send(request)
        ->Then([callback, fail](const vb::WebResult& result) {
            vb::Json j;
            std::string error;
            if (!vb::JsonFile::Parse(result.body, j, error) || !j.is_object()) {
                fail("the answer is not a JSON object");
                return;
            }
            Location location;
            // A field that is missing or not a string stays empty and is not an error, so the
            // callback can get a country without a region.
            if (auto it = j.find("countryCode"); it != j.end() && it->is_string()) location.countryCode = *it;
            if (auto it = j.find("region"); it != j.end() && it->is_string()) location.regionCode = *it;
            if (callback) callback(location);
        })
        .Catch([fail](const vb::WebResult& result) { fail(result.message); });
}

}  // namespace Brightloop
