#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataFiles.h"

namespace Pellow {

// Holds the current title data for every reader: the built-in record from the moment the service is
// created, replaced by the backend's "development" entry when the online chain fetches one.
// Registered as a service while it lives; the record outlives it.
class TitleDataService : public vb::Component {
public:
    static constexpr const char* cTitleDataVersion = "development";

    void Awake() override;
    void OnDestroy() override;

    // The current record (a new record until a service has been created).
    static ::Pellow::PellowTitleData& PellowTitleData();
    // Replaces the current record (the built-in one, or a fetched one).
    static void SetPellowTitleData(std::shared_ptr<::Pellow::PellowTitleData> data);

    // Online chain steps: fetch all title data when logged in, then adopt the "development" entry.
    vb::Routine FetchTitleData();
    vb::Routine ProcessTitleDataResult();

    const std::optional<std::map<std::string, std::string>>& rawData() const { return _rawData; }
    // The title files of the last title data taken from the backend; nothing before one.
    const TitleDataFiles* titleDataFiles() const { return _titleDataFiles.get(); }

private:
    std::optional<std::map<std::string, std::string>> _rawData;
    bool _requestPending = false;
    std::unique_ptr<TitleDataFiles> _titleDataFiles;
    static inline std::shared_ptr<::Pellow::PellowTitleData> _pellowTitleData;
};

}  // namespace Pellow
