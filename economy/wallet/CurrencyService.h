#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "foundation/titledata/CurrencyType.h"

namespace Pellow {

class CurrencyUI;
class LoadingController;
class ProfileService;
class ReadOnlyEntityData;
class UIService;

// The player's wallet: soft currency (coins, SC), earned in play, and hard currency (HC), granted by
// a few rewards, both kept in the player's read-only entity record so that they survive a restart.
// The record is the one source of truth: every balance change goes through AwardCurrency or Refresh,
// which change the wallet and the record together. Registered as a service while it lives:
//   ServiceLocator::Service<CurrencyService>::Get()->AwardCurrency(CurrencyType::SC, 10, medal->position());
// Once the start-up has ended the wallet binds the two counters of the currency display, which then
// animate every award.
class CurrencyService : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Adds `value` (negative to spend) to the balance of the currency and plays it on the matching
    // counter, the coins starting at `worldPosition` (interface world space; as a rule the position of
    // the element that earned them). The amount is added to the stored record too, which is saved at
    // once. An award that would leave the balance outside 0..cMaxBalance is refused (logged): spend
    // through TrySpendCurrency, or check CanAfford first. An amount of 0 still plays one coin and
    // saves. Unknown currency: nothing happens.
    void AwardCurrency(CurrencyType currencyType, int value, const vb::Vector3& worldPosition = vb::Vector3::zero());

    // Spends `price` (0 or more) through AwardCurrency when the balance covers it; otherwise nothing
    // changes, OnSpendRefused is raised and the answer is false. Soft prices are checked against the
    // stored record, as purchases are.
    bool TrySpendCurrency(CurrencyType currencyType, int price, const vb::Vector3& worldPosition = vb::Vector3::zero());
    // Whether a price of the currency can be paid now (false for Unknown and for negative prices).
    bool CanAfford(CurrencyType currencyType, int price) const;

    // Pays `value` into the wallet and the stored record (saved at once, inside any open stored-settings
    // batch) without playing it: the counter keeps showing the old balance until ShowCredited plays the
    // amount or ShowBalances sets it. Money paths pay with this before they animate, so that closing a
    // screen or a kill mid-animation loses nothing and pays nothing twice. False (nothing paid) for an
    // unknown currency or an amount that would leave the balance outside 0..cMaxBalance.
    bool Credit(CurrencyType currencyType, int value);
    // Plays on the counter up to `value` of what Credit paid and has not been shown yet (the coins
    // starting at `worldPosition`); nothing beyond that.
    void ShowCredited(CurrencyType currencyType, int value, const vb::Vector3& worldPosition = vb::Vector3::zero());
    // The counters stand at the balances at once (what was credited and not shown is then shown).
    void ShowBalances();
    // Credited and not yet played on its counter.
    int Unshown(CurrencyType currencyType) const;

    // Sets both balances from a backend currency map keyed by currency code ("SC", "HC"), in the wallet
    // and in the stored record (saved once), so that what the counters show is what can be spent; a
    // missing code leaves that balance and logs an error.
    void Refresh(const std::map<std::string, int>& currencyData);

    // Sets both balances from the stored record (after something replaced it).
    void RefreshFromRecord();

    // A balance read from storage or a reply beyond this is taken as this (logged): far beyond what
    // play earns and far enough below the largest int that adding any payout cannot overflow.
    static constexpr int cMaxBalance = 1'000'000'000;

    int SoftCurrency() const { return _softCurrency; }
    int HardCurrency() const { return _hardCurrency; }
    // The balance of a currency (0 for Unknown).
    int Balance(CurrencyType currencyType) const;
    // The soft balance of the stored record; the wallet's while no record is loaded.
    int StoredSoftCurrency() const;
    // The hard balance of the stored record; the wallet's while no record is loaded.
    int StoredHardCurrency() const;

    // Whether the start-up has ended and the wallet has taken its soft balance from the record.
    bool Loaded() const { return _loaded; }
    CurrencyUI* SoftCurrencyUI() const { return _softCurrencyUI.get(); }
    CurrencyUI* HardCurrencyUI() const { return _hardCurrencyUI.get(); }
    // Binds counters directly (nothing: leave that counter as it is) and shows the balances on them at once.
    void BindCounters(CurrencyUI* soft, CurrencyUI* hard);

    // After every award and refresh of SC or HC: the currency, its new balance, the change.
    vb::Event<CurrencyType, int, int> OnCurrencyChanged;
    // After a refused spend: the currency, the price, the balance that fell short.
    vb::Event<CurrencyType, int, int> OnSpendRefused;

private:
    vb::Routine WaitForLoad();
    // The counters of the interface's currency display (else any counter of the currency in the scenes).
    void FindCounters();
    ReadOnlyEntityData* Record() const;
    void SaveRecord() const;

    // The balance read from a record or a reply, clamped to 0..cMaxBalance (a warning names the field).
    static int CheckedBalance(int64_t value, const std::string& field);
    void WatchRecord();
    // Hard currency owned: its counter shows, whatever the title data's feature says.
    void RevealHardCounter();

    int _softCurrency = 0;
    int _hardCurrency = 0;
    int _unshownSoft = 0;
    int _unshownHard = 0;
    bool _watchingRecord = false;
    bool _loaded = false;
    vb::Ref<CurrencyUI> _softCurrencyUI;
    vb::Ref<CurrencyUI> _hardCurrencyUI;
    vb::Ref<LoadingController> _loadingController;
    vb::Ref<UIService> _uiService;
    mutable vb::Ref<ProfileService> _profileService;
};

}  // namespace Pellow
