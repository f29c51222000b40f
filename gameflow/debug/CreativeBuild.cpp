/*
 * Flips a hide flag in debug builds and publishes the last awakened instance through a static
 * pointer. In other builds Awake switches off the canvas button and the component, and Hide_UI
 * refuses to flip.
 */
#include "gameflow/debug/CreativeBuild.h"

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(CreativeBuild);

namespace {
// Cleared when that recording mode is destroyed.
CreativeBuild* sInstance = nullptr;
}

CreativeBuild* CreativeBuild::Instance() { return sInstance; }

void CreativeBuild::Serialize(vb::FieldIO& io) {
    io("hide", hide);
    io("canvas_btn", canvas_btn);
}

void CreativeBuild::Awake() {
    sInstance = this;
    const bool debug = vb::Application::isDebugBuild();
    if (canvas_btn) canvas_btn->SetActive(debug);
    if (!debug) SetEnabled(false);
}

void CreativeBuild::OnDestroy() {
    // A newer instance may already have taken the pointer, and destroying an older one must not
    // clear it.
    if (sInstance == this) sInstance = nullptr;
}

void CreativeBuild::Hide_UI() {
    // Release builds never record.
    if (!vb::Application::isDebugBuild() || !enabled()) return;
    hide = !hide;
}

}  // namespace Pellow
