/*
 * Puts the localised text for a term into the object's Text on enabling, on a new term and on
 * language changes.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"

namespace vb {

VB_COMPONENT(LocalizedText);

void LocalizedText::Serialize(FieldIO& io) { io("term", _term); }

void LocalizedText::SetTerm(std::string term) {
    _term = std::move(term);
    Refresh();
}

void LocalizedText::Refresh() {
    // Without a term the Text keeps what it shows.
    if (_term.empty()) return;
    if (auto* text = GetComponent<Text>()) text->SetText(Localization::Get(_term));
}

void LocalizedText::OnEnable() {
    // Captures a Ref instead of this, so a callback finding the component gone does nothing.
    Ref<LocalizedText> self(this);
    _listener = Localization::AddLanguageChangedListener([self] {
        if (LocalizedText* t = self.get()) t->Refresh();
    });
    Refresh();
}

void LocalizedText::OnDisable() {
    if (_listener) Localization::RemoveLanguageChangedListener(_listener);
    _listener = 0;
}

}  // namespace vb
