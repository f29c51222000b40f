/*
 * Keeps one title data record in a static shared pointer, so readers reach it through static
 * accessors without the component. Awake fills it from the built-in record; the two routines then
 * run in order, FetchTitleData filling _rawData and ProcessTitleDataResult parsing one entry of
 * it, swapping the record and starting the file downloads.
 */
#include "foundation/titledata/TitleDataService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"

namespace Pellow {

VB_COMPONENT(TitleDataService);

void TitleDataService::Awake() {
    ServiceLocator::Service<TitleDataService>::Register(this);
    ConfigFinder* finder = ConfigFinder::Instance();
    LocalPellowTitleData* local = finder ? finder->LocalPellowTitleData() : nullptr;
    if (!local) {
        vb::Log::Error("[TitleDataService] No built-in title data; using a new record");
        SetPellowTitleData(std::make_shared<::Pellow::PellowTitleData>());
        return;
    }
    SetPellowTitleData(local->PellowTitleData());
}

void TitleDataService::OnDestroy() { ServiceLocator::Service<TitleDataService>::Unregister(this, true); }

::Pellow::PellowTitleData& TitleDataService::PellowTitleData() {
    // Creates the record on demand, so a reader running before Awake gets defaults rather than a
    // null dereference.
    if (!_pellowTitleData) _pellowTitleData = std::make_shared<::Pellow::PellowTitleData>();
    return *_pellowTitleData;
}

void TitleDataService::SetPellowTitleData(std::shared_ptr<::Pellow::PellowTitleData> data) {
    _pellowTitleData = std::move(data);
}

vb::Routine TitleDataService::FetchTitleData() {
    vb::hosted::GameBackend& backend = vb::hosted::GameBackend::Instance();
    if (!backend.IsLoggedIn()) {
        vb::Log::Info("Not fetching title data as we are not logged in");
        co_return;
    }
    vb::Log::Info("Fetching title data");
    // Raised before the request goes out, so a callback that runs at once inside GetTitleData can
    // lower it and the wait below ends.
    _requestPending = true;
    vb::Ref<TitleDataService> self(this);
    backend.GetTitleData(
        [self](const std::map<std::string, std::string>& data) {
            if (!self) return;
            // An empty reply leaves _rawData as it was, so the next step works on an earlier fetch
            // or, without one, does nothing.
            if (data.empty())
                vb::Log::Info("No Title Data Found!");
            else
                self->_rawData = data;
            // Both callbacks lower the flag; otherwise the routine would wait forever.
            self->_requestPending = false;
        },
        [self](const vb::hosted::BackendError& error) {
            vb::Log::Error("Error getting titleData:");
            vb::Log::Error(error.GenerateErrorReport());
            if (self) self->_requestPending = false;
        });
    co_await vb::WaitWhile([this] { return _requestPending; });
}

vb::Routine TitleDataService::ProcessTitleDataResult() {
    if (!_rawData) co_return;
    auto it = _rawData->find(cTitleDataVersion);
    if (it == _rawData->end()) {
        vb::Log::Error(std::string("ERROR: No TitleData found for version '") + cTitleDataVersion + "'");
        co_return;
    }
    // Parsed into a separate record, so readers never see a half-read one.
    auto record = std::make_shared<::Pellow::PellowTitleData>();
    std::string error;
    if (!::Pellow::PellowTitleData::CreateFromJson(it->second, *record, &error)) {
        // A broken entry must not replace a working record.
        vb::Log::Error("Title data entry '" + it->first + "' does not read: " + error);
        co_return;
    }
    SetPellowTitleData(record);
    vb::Log::Info("Got title data: " + it->second);
    // Created on the first adopted record and kept, so later runs reuse the same file store.
    if (!_titleDataFiles) _titleDataFiles = std::make_unique<TitleDataFiles>();
    co_await _titleDataFiles->CheckForFileUpdates(record->GameData.PTDFiles);
}

}  // namespace Pellow
