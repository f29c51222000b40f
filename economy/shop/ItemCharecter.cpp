/*
 * Passes the character's Index to the store manager for preview.
 */
#include "economy/shop/ItemCharecter.h"

#include "economy/shop/StoreManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(ItemCharecter);

void ItemCharecter::UnlockItem() {
    // SetPrice and ClearPrice write the same label, so later calls replace this word.
    StoreCard::UnlockItem();
    if (vb::Text* text = price_txt.get()) text->SetText("Bought");
}

void ItemCharecter::Preview() {
    if (auto* manager = Manager()) manager->ChangeCharacther(Index);
}

}  // namespace Pellow
