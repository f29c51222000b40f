/*
 * Runs a store card from tap to ownership, keeping what is owned, selected and watched in
 * StoredSettings. Start restores ownership; a tap previews first, then selects an owned card or
 * puts up the offer, whose callbacks BuyCoins and BuyAds both end in Own. Subclasses supply the
 * tab and the preview.
 */
#include "economy/shop/StoreCard.h"

#include "economy/shop/ItemPos.h"
#include "economy/shop/StoreManager.h"
#include "economy/shop/StorePanel.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"

namespace Pellow {

using ServiceLocator::Service;

void StoreCard::Serialize(vb::FieldIO& io) {
    io("Unlocked", Unlocked);
    io("UnlockImg", UnlockImg);
    io("Index", Index);
    io("Price", Price);
    io("VideoWatch", VideoWatch);
    io("price_txt", price_txt);
    io("StoreManager", StoreManager);
}

void StoreCard::CheckData(std::vector<std::string>& problems) const {
    if (Index < 0) problems.push_back("field 'Index': " + std::to_string(Index) + " is below 0");
    if (VideoWatch < 1) problems.push_back("field 'VideoWatch': " + std::to_string(VideoWatch) + " is below 1");
}

void StoreCard::Awake() {
    if (auto* button = GetComponent<vb::Button>()) _buttonListener = button->onClick.AddListener([this] { Select(); });
}

void StoreCard::OnDestroy() {
    // Only a listener that Awake really added is removed; a card without a button has none.
    if (auto* button = GetComponent<vb::Button>(); button && _buttonListener) button->onClick.RemoveListener(_buttonListener);
}

void StoreCard::Start() { RestoreOwnedState(); }

void StoreCard::RestoreOwnedState() {
    // Runs once per card, whoever calls it first, so the stored state is not applied again.
    if (_restored) return;
    _restored = true;
    // The first character, ball and pose are always owned; no item is.
    if (Tab() != StoreTab::Items) vb::StoredSettings::SetInt(StoreOwnedKey(Tab(), 0), 1);
    // UnlockItem is virtual, so a subclass can add its own owned look during the restore.
    if (vb::StoredSettings::GetInt(StoreOwnedKey(Tab(), Index), 0) == 1) UnlockItem();
}

::Pellow::StoreManager* StoreCard::Manager() const {
    // A manager set in the card's data wins over the shared instance.
    if (StoreManager) return StoreManager.get();
    return StoreManager::Instance();
}

void StoreCard::SetPrice(int price) {
    Price = price;
    // A Price from the card's data does not count as a price until this flag is set; BuyCoins and
    // Select test the flag.
    _hasPrice = true;
    if (vb::Text* text = price_txt.get()) text->SetText(std::to_string(price));
}

void StoreCard::ClearPrice() {
    Price = -1;
    _hasPrice = false;
    if (vb::Text* text = price_txt.get()) text->SetText("");
}

void StoreCard::UnlockItem() {
    if (vb::GameObject* lock = UnlockImg.get()) lock->SetActive(false);
    Unlocked = true;
    ShowOwnedFace();
}

void StoreCard::ShowOwnedFace() {
    vb::Transform* bottom = transform()->Find("bottom");
    // Both faces must exist: child 0 is shown and child 1 hidden, so with fewer than two children
    // nothing changes.
    if (!bottom || bottom->childCount() <= 1) return;
    bottom->GetChild(0)->gameObject()->SetActive(true);
    bottom->GetChild(1)->gameObject()->SetActive(false);
}

void StoreCard::Preview() {}

void StoreCard::Select() {
    ::Pellow::StoreManager* manager = Manager();
    if (!manager) return;
    // Comes before the ownership check, so a locked card can be tried on too. Its Index is not
    // stored as the selection until it is owned.
    Preview();
    if (Unlocked) {
        if (Tab() == StoreTab::Poses) manager->ChangePos(Index);
        manager->HideOffer(Tab());
        vb::StoredSettings::SetInt(StoreSelectionKey(Tab()), Index);
    } else {
        int watched = vb::StoredSettings::GetInt(StoreAdsKey(Tab(), Index), 0);
        // A price of -1 tells the offer that there is none.
        manager->Offer(Tab(), _hasPrice ? Price : -1, watched, VideoWatch, [this] { BuyCoins(); }, [this] { BuyAds(); });
    }
    if (Tab() == StoreTab::Poses)
        if (StorePanel* panel = StorePanel::_storePanel.get()) panel->Activate_Outline();
}

void StoreCard::BuyCoins() {
    // A card without a price from the remote list cannot be bought with coins.
    if (!_hasPrice || Unlocked) return;
    auto* wallet = Service<CurrencyService>::Get();
    // The exact amount is enough: 500 coins buy a card priced 500.
    if (!wallet || wallet->StoredSoftCurrency() < Price) return;
    // The coins and the card go into the save together: a kill can leave neither or both.
    vb::StoredSettings::Batch batch;
    wallet->AwardCurrency(CurrencyType::SC, -Price, transform()->position());
    // Must stay in the batch's scope, so that Own's two writes are saved with the coins.
    Own();
}

void StoreCard::BuyAds() {
    ::Pellow::StoreManager* manager = Manager();
    if (!manager || Unlocked) return;
    // The ad's result can come after the card is destroyed, so the callback holds a Ref and checks
    // it.
    vb::Ref<StoreCard> self(this);
    manager->ShowRewarded([self](bool earned) {
        StoreCard* card = self.get();
        if (!earned || !card) return;
        std::string key = StoreAdsKey(card->Tab(), card->Index);
        int watched = vb::StoredSettings::GetInt(key, 0) + 1;
        vb::StoredSettings::SetInt(key, watched);
        if (auto* m = card->Manager()) m->SetAdsWatchText(card->Tab(), watched, card->VideoWatch);
        // With VideoWatch 3 and 1 already stored, this ad makes 2 and returns; the next makes 3
        // and the card is owned. The count is stored, so it carries over between sessions.
        if (vb::StoredSettings::GetInt(key, 0) < card->VideoWatch) return;
        card->Own();
    });
}

void StoreCard::Own() {
    ::Pellow::StoreManager* manager = Manager();
    Unlocked = true;
    if (vb::GameObject* lock = UnlockImg.get()) lock->SetActive(false);
    if (Tab() == StoreTab::Poses && manager) manager->ChangePos(Index);
    if (manager) manager->HideOffer(Tab());
    // Getting a card also selects it, with the same key that Select writes for an owned card.
    vb::StoredSettings::SetInt(StoreSelectionKey(Tab()), Index);
    vb::StoredSettings::SetInt(StoreOwnedKey(Tab(), Index), 1);
    ShowOwnedFace();
}

}  // namespace Pellow
