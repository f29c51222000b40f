#pragma once
#include <string>

#include "engine/ui/Text.h"

namespace Pellow {

// Players write clan names and descriptions: they show as typed, never as markup.
inline void SetPlainText(vb::Text* text, const std::string& value) {
    if (!text) return;
    text->SetSupportRichText(false);
    text->SetText(value);
}

}  // namespace Pellow
