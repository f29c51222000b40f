#pragma once
#include "economy/shop/StoreTab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

class StoreManager;

// One card of the shop: a character, ball, pose or worn item the player can preview, buy with coins
// or unlock by watching rewarded adverts. The tab's card class says which tab it belongs to; the
// card's owned flag and advert count are stored under its Index. A press on the card's button selects
// it.
class StoreCard : public vb::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    virtual StoreTab Tab() const = 0;

    // Restores the owned state from the stored settings, once (the first card of the characters,
    // balls and poses is always owned). Pricing asks for it too, whichever starts first.
    void RestoreOwnedState();
    // Previews the card and either makes it the selection (owned) or offers it (locked).
    void Select();
    // Buys the card when the stored coins cover its price; otherwise nothing happens.
    void BuyCoins();
    // Asks for a rewarded advert; each one watched counts, and the last needed owns the card.
    void BuyAds();
    // Shows the card as owned.
    virtual void UnlockItem();

    // The price from the remote list; none (-1) when the list had no price for it.
    void SetPrice(int price);
    void ClearPrice();
    bool HasPrice() const { return _hasPrice; }

    bool Unlocked = false;
    vb::Ref<vb::GameObject> UnlockImg;
    int Index = 0;
    int Price = 0;
    int VideoWatch = 1;
    vb::Ref<vb::Text> price_txt;
    vb::Ref<::Pellow::StoreManager> StoreManager;

protected:
    // Owns the card: flag, selection, look and the tab's buttons hidden.
    void Own();
    // The preview of the card on the figure.
    virtual void Preview();
    // Switches the "bottom" faces: child 0 the owned face, child 1 the for-sale face.
    void ShowOwnedFace();
    ::Pellow::StoreManager* Manager() const;

private:
    bool _restored = false;
    bool _hasPrice = false;
    int _buttonListener = 0;
};

}  // namespace Pellow
