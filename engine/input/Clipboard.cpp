#include "engine/input/Clipboard.h"

#include <SDL.h>

namespace vb {

namespace {
std::string& Local() {
    static std::string text;
    return text;
}
// SDL's clipboard needs its video subsystem (a window or the offscreen driver).
bool UseSdl() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(const std::string& text) {
    Local() = text;
    if (UseSdl()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText() {
    if (UseSdl() && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string out = t ? t : "";
        SDL_free(t);
        return out;
    }
    return Local();
}

bool Clipboard::HasText() { return !GetText().empty(); }

}  // namespace vb
