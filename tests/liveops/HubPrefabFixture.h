#pragma once
// The maker's hub instantiated from its prefab on an offscreen screen of a chosen size, with the
// canvases captured and read back in phone units (1080 x 1920, y down from the top).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "liveops/MP_MurrowObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {

class HubPrefabFixture : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
    }
    void TearDown() override {
        if (_gl) vb::Renderer::Shutdown();
        _gl = false;
        hub = nullptr;
        vb::Screen::Reset();
        EngineFixture::TearDown();
    }
    // The hub from its prefab on a w x h screen, after its first frame; null when the prefab fails.
    MP_MurrowObject* OpenHub(int w, int h) {
        vb::Screen::SetSize(w, h);
        _gl = vb::test::OpenGLRenderer(w, h);
        _w = w;
        _h = h;
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab("MP_MurrowObject");
        if (!go) return nullptr;
        hub = go->GetComponent<MP_MurrowObject>();
        vb::Engine::Step();
        return hub;
    }
    void Capture(const std::string& name) {
        vb::Engine::Step();
        vb::test::CaptureCanvases(name, _pixels);
    }
    vb::Color At(float x, float y) const { return vb::test::PixelAtPhoneUnits(_pixels, _w, _h, x, y, true); }
    // The centre of a rectangle in phone units.
    vb::Vector2 Units(vb::RectTransform* r) const {
        vb::Vector2 c = r->worldRect().center();
        return {c.x * 1080.0f / _w, (_h - c.y) * 1920.0f / _h};
    }
    vb::Vector2 Units(vb::GameObject* o) const { return Units(o->GetComponent<vb::RectTransform>()); }

    MP_MurrowObject* hub = nullptr;
    bool _gl = false;
    int _w = 0, _h = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace Pellow::test
