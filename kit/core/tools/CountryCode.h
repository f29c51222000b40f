/*
 * Names the two-letter country codes and the one region code that the privacy checks compare with
 * a location. The values are C strings: comparing one with a std::string compares the text, but ==
 * between two of them would compare pointers.
 */
#pragma once

namespace Brightloop {

// Country codes the privacy rules name.
struct CountryCode {
    static constexpr const char* Austria = "AT";
    static constexpr const char* Belgium = "BE";
    static constexpr const char* Bulgaria = "BG";
    static constexpr const char* Croatia = "HR";
    static constexpr const char* Cyprus = "CY";
    static constexpr const char* CzechRepublic = "CZ";
    static constexpr const char* Denmark = "DK";
    static constexpr const char* Estonia = "EE";
    static constexpr const char* Finland = "FI";
    static constexpr const char* France = "FR";
    static constexpr const char* Germany = "DE";
    static constexpr const char* Greece = "GR";
    static constexpr const char* Hungary = "HU";
    static constexpr const char* Ireland = "IE";
    static constexpr const char* Italy = "IT";
    static constexpr const char* Latvia = "LV";
    static constexpr const char* Lithuania = "LT";
    static constexpr const char* Luxembourg = "LU";
    static constexpr const char* Malta = "MT";
    static constexpr const char* Netherlands = "NL";
    static constexpr const char* Poland = "PL";
    static constexpr const char* Portugal = "PT";
    static constexpr const char* Romania = "RO";
    static constexpr const char* Slovakia = "SK";
    static constexpr const char* Slovenia = "SI";
    static constexpr const char* Spain = "ES";
    static constexpr const char* Sweden = "SE";
    // The ISO code is GB, so a location that said "UK" would not match.
    static constexpr const char* UnitedKingdom = "GB";
    // This entry and the next three are not in the GDPR list of LocalisationUtils; its isEEA tests
    // them separately.
    static constexpr const char* Iceland = "IS";
    static constexpr const char* Liechtenstein = "LI";
    static constexpr const char* Norway = "NO";
    static constexpr const char* Switzerland = "CH";
    static constexpr const char* USA = "US";
};

// A region code has meaning only beside its country: "CA" is also Canada's country code, so
// isGDPRApplied checks for the USA as well.
struct RegionCode {
    static constexpr const char* California = "CA";
};

}  // namespace Brightloop
