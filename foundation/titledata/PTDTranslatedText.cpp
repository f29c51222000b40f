/*
 * Picks one language's text by its English name and maps the texts to JSON.
 */
#include "foundation/titledata/PTDTranslatedText.h"

namespace Pellow {

// Returns a reference into this record, so it must not be used after the record is gone or
// replaced.
const std::optional<std::string>& PTDTranslatedText::GetTranslation(const std::string& language) const {
    if (language == "German") return German;
    if (language == "Russian") return Russian;
    if (language == "French") return French;
    if (language == "Japanese") return Japanese;
    if (language == "Polish") return Polish;
    if (language == "Korean") return Korean;
    if (language == "Spanish") return Spanish;
    if (language == "Indonesian") return Indonesian;
    if (language == "Portuguese") return Portuguese;
    if (language == "Italian") return Italian;
    // Reached only by names not matched above. A known language whose text is null does not get
    // here, so a caller that wants English instead must test the result.
    return English;
}

void PTDTranslatedText::Serialize(vb::FieldIO& io) {
    io("English", English);
    io("French", French);
    io("Japanese", Japanese);
    io("Chinese", Chinese);
    io("German", German);
    io("Spanish", Spanish);
    io("Portuguese", Portuguese);
    io("Russian", Russian);
    io("Korean", Korean);
    io("Indonesian", Indonesian);
    io("Italian", Italian);
    io("Polish", Polish);
}

}  // namespace Pellow
