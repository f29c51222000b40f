#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/Renderer.h"

namespace Pellow::test {

// A test scene drawn offscreen: the renderer at a size, a sun, the main camera and, when asked, a wide
// grass-coloured ground. Pictures go to the folder named by VB_SHOTS_DIR, or the temporary folder.
class OffscreenStage {
public:
    // False when no OpenGL context can be had (run with SDL_VIDEODRIVER=offscreen).
    bool Open(int w, int h, bool withGround) {
        width = w;
        height = h;
        vb::RendererOptions o;
        o.backend = vb::BackendKind::OpenGL;
        o.width = w;
        o.height = h;
        if (!vb::Renderer::Initialize(o)) return false;
        _open = true;
        const char* dir = std::getenv("VB_SHOTS_DIR");
        shots = dir ? dir : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(shots);
        vb::GameObject* sun = vb::GameObject::Create("Sun");
        sun->transform()->SetRotation(vb::Quaternion::Euler(50, -30, 0));
        sun->AddComponent<vb::Light>();
        camera = vb::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<vb::Camera>();
        if (withGround) {
            ground = vb::Primitive::Create(vb::PrimitiveType::Cube);
            auto m = std::make_shared<vb::Material>("Standard");
            m->SetColor({0.42f, 0.5f, 0.4f, 1});
            ground->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
            ground->transform()->SetPosition({0, -0.5f, 0});
            ground->transform()->SetLocalScale({80, 1, 80});
            ground->AddComponent<vb::BoxCollider>();
        }
        return true;
    }
    void Close() {
        if (_open) vb::Renderer::Shutdown();
        _open = false;
    }
    void Look(const vb::Vector3& from, const vb::Vector3& at) const {
        camera->transform()->SetPosition(from);
        camera->transform()->LookAt(at);
    }
    // Captures a picture and returns the share of its pixels that differ from the sky colour of its
    // top-left pixel.
    float Capture(const std::string& name) const {
        EXPECT_TRUE(vb::Renderer::CaptureToPng(shots + "/" + name + ".png"));
        std::vector<uint8_t> rgba;
        if (!vb::Renderer::ReadScreenPixels(rgba)) return 0;
        const uint8_t* sky = &rgba[(static_cast<size_t>(height - 1) * width) * 4];
        int differing = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (std::abs(rgba[i] - sky[0]) + std::abs(rgba[i + 1] - sky[1]) + std::abs(rgba[i + 2] - sky[2]) > 30)
                ++differing;
        return static_cast<float>(differing) / static_cast<float>(width * height);
    }

    int width = 0, height = 0;
    std::string shots;
    vb::GameObject* camera = nullptr;
    vb::GameObject* ground = nullptr;

private:
    bool _open = false;
};

}  // namespace Pellow::test
