#pragma once
#include <optional>
#include <string>

#include "foundation/records/RecordJson.h"

namespace Pellow {

// One text per language.
struct PTDTranslatedText {
    std::optional<std::string> English, French, Japanese, Chinese, German, Spanish, Portuguese, Russian, Korean,
        Indonesian, Italian, Polish;

    // The member of the language named exactly (case matters); English for "English" and any other
    // name, Chinese included. The member is returned even when empty or null.
    const std::optional<std::string>& GetTranslation(const std::string& language) const;

    void Serialize(vb::FieldIO& io);
};

}  // namespace Pellow
