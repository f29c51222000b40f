/*
 * Setters for sampling state; each raises the version, even for an unchanged value.
 */
#include "engine/render/Texture.h"

namespace vb {

void Texture::SetFilterMode(FilterMode mode) {
    _filterMode = mode;
    Touch();
}
void Texture::SetWrapMode(TextureWrapMode mode) {
    _wrapMode = mode;
    Touch();
}

}  // namespace vb
