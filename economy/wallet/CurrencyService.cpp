/*
 * Keeps two currency balances in step across three places: the wallet's own numbers, the player's
 * stored record and the counters on screen. At start-up a routine waits for loading to end, takes
 * the balances from the record and then sets the counters. After that, a change either pays and
 * plays in one go, or is credited first and played later, with the part not yet played tracked per
 * currency. Spending is checked against the record and then booked as a negative award. When the
 * record is replaced, its balances are taken over through the same path as a backend reply.
 */
#include "economy/wallet/CurrencyService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/utils/SharedGameConsts.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/currency/CurrencyDisplay.h"
#include "ui/currency/CurrencyUI.h"

namespace Pellow {

VB_COMPONENT(CurrencyService);

using ServiceLocator::Service;

// Registers before the load routine starts, so other code can find the wallet while loading still
// runs. Until that routine finishes, Loaded() is false and the balances have not been taken from
// the record.
void CurrencyService::Awake() {
    Service<CurrencyService>::Register(this);
    vb::StartRoutine(this, WaitForLoad());
}

void CurrencyService::OnDestroy() { Service<CurrencyService>::Unregister(this, true); }

vb::Routine CurrencyService::WaitForLoad() {
    _loadingController = Service<LoadingController>::Get();
    // Without a loading sequence (tools, tests) there is nothing to wait for.
    while (_loadingController && _loadingController->IsLoading()) co_await vb::WaitForNextFrame();
    _uiService = Service<UIService>::Get();
    _profileService = Service<ProfileService>::Get();
    if (ReadOnlyEntityData* record = Record()) {
        // The clamped balance is written back to the record as well as the wallet, so both start
        // equal. A stored -20 becomes 0 in both.
        _softCurrency = record->SoftCurrency = CheckedBalance(record->SoftCurrency, "SoftCurrency");
        _hardCurrency = record->HardCurrency = CheckedBalance(record->HardCurrency, "HardCurrency");
    }
    WatchRecord();
    // Set before the counters are filled below. Until then awards and credits change the numbers
    // without animating, and the two instant updates bring the counters to the result.
    _loaded = true;
    RevealHardCounter();
    FindCounters();
    if (CurrencyUI* soft = _softCurrencyUI.get()) soft->InstantUpdateValue(_softCurrency);
    if (CurrencyUI* hard = _hardCurrencyUI.get()) hard->InstantUpdateValue(_hardCurrency);
}

int CurrencyService::CheckedBalance(int64_t value, const std::string& field) {
    if (value >= 0 && value <= cMaxBalance) return static_cast<int>(value);
    int clamped = value < 0 ? 0 : cMaxBalance;
    vb::Log::Warning("[CurrencyService] '" + field + "' holds " + std::to_string(value) + ", outside 0.." +
                     std::to_string(cMaxBalance) + "; taken as " + std::to_string(clamped));
    return clamped;
}

// The online sync replaces the record with the backend's copy: the wallet follows, so the counters
// never show what the shop's check (on the record) would refuse.
void CurrencyService::WatchRecord() {
    // One subscription is enough for the wallet's life; a second would run every refresh twice.
    // The flag is set only when there is a record holder to subscribe to.
    if (_watchingRecord) return;
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    ProfileService* profile = _profileService.get();
    if (!profile || !profile->ClientPlayerInfo()) return;
    _watchingRecord = true;
    profile->ClientPlayerInfo()->ClientEntityData().OnReadOnlyDataReplaced.Subscribe(this, [this] { RefreshFromRecord(); });
}

// Feeds the record's own balances through Refresh, so they get the same clamping, counter update
// and change event as a backend reply. The record is saved again only if clamping altered a value.
void CurrencyService::RefreshFromRecord() {
    ReadOnlyEntityData* record = Record();
    if (!record) return;
    Refresh({{SharedGameConsts::HARD_CURRENCY_KEY, record->HardCurrency},
             {SharedGameConsts::SOFT_CURRENCY_KEY, record->SoftCurrency}});
}

// Fills only the counters still unset, asking the currency display first and searching the scenes
// only if one is still missing. In that search the first counter found for a currency is kept.
void CurrencyService::FindCounters() {
    if (_softCurrencyUI && _hardCurrencyUI) return;
    if (CurrencyDisplay* display = Service<CurrencyDisplay>::Get()) {
        if (!_softCurrencyUI) _softCurrencyUI = display->SoftCurrencyUI();
        if (!_hardCurrencyUI) _hardCurrencyUI = display->HardCurrencyUI();
    }
    if (_softCurrencyUI && _hardCurrencyUI) return;
    // A counter switched off by its feature flag still counts: it keeps its number for when it shows.
    for (CurrencyUI* counter : vb::GameObject::FindObjectsOfType<CurrencyUI>(true)) {
        if (!_softCurrencyUI && counter->currencyType() == CurrencyType::SC) _softCurrencyUI = counter;
        if (!_hardCurrencyUI && counter->currencyType() == CurrencyType::HC) _hardCurrencyUI = counter;
    }
}

// Counters bound here stay bound, because FindCounters leaves a reference alone once it is set.
void CurrencyService::BindCounters(CurrencyUI* soft, CurrencyUI* hard) {
    if (soft) {
        _softCurrencyUI = soft;
        soft->InstantUpdateValue(_softCurrency);
    }
    if (hard) {
        _hardCurrencyUI = hard;
        hard->InstantUpdateValue(_hardCurrency);
    }
}

// Looks the profile service up on first need, which is why that reference is mutable, so it also
// works before the load routine has run. The result can be null, and callers then work with the
// wallet alone.
ReadOnlyEntityData* CurrencyService::Record() const {
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    ProfileService* profile = _profileService.get();
    if (!profile || !profile->ClientPlayerInfo()) return nullptr;
    return profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData();
}

// Uses the profile service that Record() has found and does not look for it itself, so call
// Record() first, as the callers here do. Without a profile or player info nothing is saved.
void CurrencyService::SaveRecord() const {
    if (ProfileService* profile = _profileService.get(); profile && profile->ClientPlayerInfo())
        profile->ClientPlayerInfo()->ClientEntityData().SaveReadOnly();
}

void CurrencyService::AwardCurrency(CurrencyType currencyType, int value, const vb::Vector3& worldPosition) {
    if (currencyType != CurrencyType::SC && currencyType != CurrencyType::HC) return;
    // Counters made after the start-up (a display instantiated later) are picked up on first use.
    if (_loaded) FindCounters();
    const bool hardCurrency = currencyType == CurrencyType::HC;
    const char* code = hardCurrency ? SharedGameConsts::HARD_CURRENCY_KEY : SharedGameConsts::SOFT_CURRENCY_KEY;
    int& balance = hardCurrency ? _hardCurrency : _softCurrency;
    // The sum is made in 64 bits so that a large value cannot overflow before the range check.
    // With a balance of 40, a value of -50 gives -10 and is refused before anything has changed.
    if (int64_t after = static_cast<int64_t>(balance) + value; after < 0 || after > cMaxBalance) {
        vb::Log::Warning(std::string("[CurrencyService] Refused to award ") + std::to_string(value) + " " + code +
                         ": the balance " + std::to_string(balance) + " would leave 0.." + std::to_string(cMaxBalance));
        return;
    }
    balance += value;
    // Must follow the balance change: the reveal looks at the new hard balance, so the first hard
    // currency earned already counts.
    if (hardCurrency) RevealHardCounter();
    // The counter receives the new balance together with the amount to play. Before loading ends
    // it is skipped, since the load routine sets the counters itself.
    if (CurrencyUI* counter = (hardCurrency ? _hardCurrencyUI : _softCurrencyUI).get(); counter && _loaded)
        counter->EarnCurrency(balance, value, worldPosition);
    if (ReadOnlyEntityData* record = Record()) {
        int& stored = hardCurrency ? record->HardCurrency : record->SoftCurrency;
        stored += value;
        SaveRecord();
        vb::Log::Info("[CurrencyService] Awarded " + std::to_string(value) + " " + code + ": wallet " +
                      std::to_string(balance) + ", stored " + std::to_string(stored));
    } else {
        vb::Log::Warning("[CurrencyService] Awarded " + std::to_string(value) + " " + code +
                         " with no player record loaded; the award is not stored");
    }
    // Raised last, so listeners find the wallet and the record already changed.
    OnCurrencyChanged.Invoke(currencyType, balance, value);
}

bool CurrencyService::Credit(CurrencyType currencyType, int value) {
    if (currencyType != CurrencyType::SC && currencyType != CurrencyType::HC) return false;
    const bool hardCurrency = currencyType == CurrencyType::HC;
    const char* code = hardCurrency ? SharedGameConsts::HARD_CURRENCY_KEY : SharedGameConsts::SOFT_CURRENCY_KEY;
    int& balance = hardCurrency ? _hardCurrency : _softCurrency;
    ReadOnlyEntityData* record = Record();
    // Points at the record's field for this currency, or is null when no record is loaded; the
    // range check then falls back to the wallet's balance.
    int* stored = record ? (hardCurrency ? &record->HardCurrency : &record->SoftCurrency) : nullptr;
    const int64_t after = static_cast<int64_t>(stored ? *stored : balance) + value;
    if (after < 0 || after > cMaxBalance) {
        vb::Log::Warning(std::string("[CurrencyService] Refused to credit ") + std::to_string(value) + " " + code +
                         ": the balance would leave 0.." + std::to_string(cMaxBalance));
        return false;
    }
    // The wallet moves at once and the same amount is noted as not yet played. From 100, a credit
    // of 50 gives a balance of 150 with 50 unshown, while the counter still stands at 100.
    balance += value;
    (hardCurrency ? _unshownHard : _unshownSoft) += value;
    if (stored) {
        *stored += value;
        SaveRecord();
        vb::Log::Info("[CurrencyService] Awarded " + std::to_string(value) + " " + code + ": wallet " +
                      std::to_string(balance) + ", stored " + std::to_string(*stored));
    } else {
        vb::Log::Warning("[CurrencyService] Awarded " + std::to_string(value) + " " + code +
                         " with no player record loaded; the award is not stored");
    }
    if (hardCurrency) RevealHardCounter();
    OnCurrencyChanged.Invoke(currencyType, balance, value);
    return true;
}

void CurrencyService::ShowCredited(CurrencyType currencyType, int value, const vb::Vector3& worldPosition) {
    if (currencyType != CurrencyType::SC && currencyType != CurrencyType::HC) return;
    const bool hardCurrency = currencyType == CurrencyType::HC;
    int& unshown = hardCurrency ? _unshownHard : _unshownSoft;
    // Limits the request to what is still unshown and has the same sign. With 50 unshown, asking
    // for 20 plays 20 and leaves 30; asking for 40 next plays only 30. A request of the opposite
    // sign plays 0.
    int shown = value >= 0 ? std::min(value, std::max(unshown, 0)) : std::max(value, std::min(unshown, 0));
    unshown -= shown;
    if (_loaded) FindCounters();
    // The counter is told the balance less what is still unshown. With a balance of 150 and 30
    // left unshown, it is given 120 as its new value.
    const int balance = hardCurrency ? _hardCurrency : _softCurrency;
    if (CurrencyUI* counter = (hardCurrency ? _hardCurrencyUI : _softCurrencyUI).get(); counter && _loaded)
        counter->EarnCurrency(balance - unshown, shown, worldPosition);
}

void CurrencyService::ShowBalances() {
    // Clearing the unshown amounts keeps a later ShowCredited from playing again what the counters
    // already include.
    _unshownSoft = _unshownHard = 0;
    if (CurrencyUI* soft = _softCurrencyUI.get()) soft->InstantUpdateValue(_softCurrency);
    if (CurrencyUI* hard = _hardCurrencyUI.get()) hard->InstantUpdateValue(_hardCurrency);
}

// Does nothing at a balance of 0, so call it after the hard balance has been set, not before.
void CurrencyService::RevealHardCounter() {
    if (_hardCurrency <= 0) return;
    if (CurrencyDisplay* display = Service<CurrencyDisplay>::Get()) display->ApplyFeatures();
}

// Negative after a negative credit that has not been played yet.
int CurrencyService::Unshown(CurrencyType currencyType) const {
    return currencyType == CurrencyType::HC ? _unshownHard : currencyType == CurrencyType::SC ? _unshownSoft : 0;
}

int CurrencyService::Balance(CurrencyType currencyType) const {
    switch (currencyType) {
        case CurrencyType::SC: return _softCurrency;
        case CurrencyType::HC: return _hardCurrency;
        default: return 0;
    }
}

int CurrencyService::StoredSoftCurrency() const {
    if (ReadOnlyEntityData* record = Record()) return record->SoftCurrency;
    return _softCurrency;
}

int CurrencyService::StoredHardCurrency() const {
    if (ReadOnlyEntityData* record = Record()) return record->HardCurrency;
    return _hardCurrency;
}

bool CurrencyService::CanAfford(CurrencyType currencyType, int price) const {
    // A negative price would pass the comparison below and, once negated by the spend, would add
    // currency.
    if (price < 0) return false;
    switch (currencyType) {
        case CurrencyType::SC: return StoredSoftCurrency() >= price;
        case CurrencyType::HC: return StoredHardCurrency() >= price;
        default: return false;
    }
}

bool CurrencyService::TrySpendCurrency(CurrencyType currencyType, int price, const vb::Vector3& worldPosition) {
    if (!CanAfford(currencyType, price)) {
        // Reports the stored balance, the same one CanAfford compared. A price of 500 against 320
        // stored raises the event with 500 and 320.
        int balance = currencyType == CurrencyType::SC   ? StoredSoftCurrency()
                      : currencyType == CurrencyType::HC ? StoredHardCurrency()
                                                         : 0;
        OnSpendRefused.Invoke(currencyType, price, balance);
        return false;
    }
    AwardCurrency(currencyType, -price, worldPosition);
    return true;
}

void CurrencyService::Refresh(const std::map<std::string, int>& currencyData) {
    // The record takes the backend's balances with the wallet, so the counters never show coins that
    // the shop's check (on the record) would refuse, nor the reverse.
    ReadOnlyEntityData* record = Record();
    bool changed = false;
    auto take = [&](const char* code, CurrencyType type, int& balance, int* stored, vb::Ref<CurrencyUI>& counter) {
        auto it = currencyData.find(code);
        if (it == currencyData.end()) {
            vb::Log::Error(std::string("No currency found using key '") + code + "'");
            return;
        }
        const int value = CheckedBalance(it->second, code);
        // The change is measured against the wallet before it is overwritten: going from 300 to
        // 250 reports -50. The event is raised even when the change is 0.
        int change = value - balance;
        balance = value;
        // Marks the record for saving only if its value really differs, so a refresh with the same
        // balances writes nothing and one save covers both currencies.
        if (stored && *stored != balance) {
            *stored = balance;
            changed = true;
        }
        if (CurrencyUI* ui = counter.get()) ui->InstantUpdateValue(balance);
        OnCurrencyChanged.Invoke(type, balance, change);
    };
    take(SharedGameConsts::HARD_CURRENCY_KEY, CurrencyType::HC, _hardCurrency, record ? &record->HardCurrency : nullptr,
         _hardCurrencyUI);
    take(SharedGameConsts::SOFT_CURRENCY_KEY, CurrencyType::SC, _softCurrency, record ? &record->SoftCurrency : nullptr,
         _softCurrencyUI);
    if (changed) SaveRecord();
    RevealHardCounter();
}

}  // namespace Pellow
