/*
 * Hands out the backend in use, or one shared offline backend.
 */
#include "hosted/GameBackend.h"

#include "hosted/OfflineGameBackend.h"

namespace vb::hosted {

namespace {
GameBackend*& Current() {
    static GameBackend* current = nullptr;
    return current;
}
}  // namespace

GameBackend& GameBackend::Instance() {
    static OfflineGameBackend offline;
    return Current() ? *Current() : offline;
}

// The pointer is not owned; reset it before destroying that backend.
void GameBackend::SetInstance(GameBackend* backend) { Current() = backend; }

}  // namespace vb::hosted
