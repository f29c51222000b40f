#include <gtest/gtest.h>

#include "character/Character.h"
#include "character/HeldProp.h"
#include "character/HeldSlicer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "mechanics/Sliceable.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

// The cuttable crate with the portal traveller it carries in the levels: each copy a cut makes has a
// graphics clone of its own for drawing it through portals.
class SliceableCloneTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        LoadFixture("SliceCrateTraveller.json");
        crate = Find("Crate")->GetComponent<Sliceable>();
        blade = Find("Blade");
        prop = blade->GetComponent<HeldProp>();
        prop->Init(vb::GameObject::Create("Figure")->AddComponent<Character>());
        vb::Engine::StepFrames(2);
    }
    void Pass() {
        blade->transform()->SetPosition(crate->transform()->position());
        vb::Engine::StepFrames(3);
        blade->transform()->SetPosition({0, 0.5f, -3});
        vb::Engine::StepFrames(2);
    }
    static int Clones() {
        int n = 0;
        for (vb::Transform* t : vb::GameObject::FindObjectsOfType<vb::Transform>(true))
            if (t->gameObject()->name().find("(GraphicsObject)") != std::string::npos) ++n;
        return n;
    }
    Sliceable* crate = nullptr;
    vb::GameObject* blade = nullptr;
    HeldProp* prop = nullptr;
};

// Four cuts and four retries leave the crate's own clone only, not one more per cut.
TEST_F(SliceableCloneTest, AResetTakesTheCutCopysGraphicsCloneWithIt) {
    ASSERT_EQ(Clones(), 1) << "the crate's own";
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        game->OnResetGame.Invoke();
        vb::Engine::Step();
        prop->SetCanSlice(true);
        Pass();
        ASSERT_EQ(static_cast<int>(vb::GameObject::FindObjectsOfType<Sliceable>().size()), 2) << "cut";
        EXPECT_EQ(Clones(), 2) << "the copy's clone while the copy is there";
        game->OnResetGame.Invoke();
        vb::Engine::Step();
        EXPECT_EQ(Clones(), 1);
    }
}

}  // namespace
}  // namespace Pellow::test
