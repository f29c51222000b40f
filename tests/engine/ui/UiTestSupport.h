/*
 * Sets up interface tests: objects are built from code, pointer events are put into the engine's
 * input queue, and frames are stepped so that those events take effect. The builders and input
 * helpers are static and keep no state, but they work on the engine that SetUp prepared, so call
 * them only between SetUp and TearDown. Queue by itself only stores an event; Tap and Drag also
 * run the frames.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {

// A clean engine with the input and event modules, a phone-sized screen and helpers to build and poke
// interface objects.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Input comes from the events the tests queue, not from SDL, so a real mouse cannot
        // disturb a run.
        Engine::Module<InputModule>().SetReadSdlEvents(false);
        Engine::Module<EventSystem>();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::Reset();
    }

public:
    static GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        go->AddComponent<CanvasScaler>();
        return go;
    }

    static RectTransform* MakeRect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        // The stretch case goes through here too: with anchors apart, sizeDelta is added to the
        // span between them instead of being the whole size.
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    // A centred rectangle of the size at the position (from the parent's centre).
    static RectTransform* MakeBox(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
        // Both anchors sit on the parent's centre, so the span between them is zero and sizeDelta
        // is the full size.
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    static void Queue(InputEvent::Type type, Vector2 p) {
        InputEvent e;
        e.type = type;
        e.position = p;
        Input::QueueEvent(e);
    }
    // A press and a release at the point (two frames).
    static void Tap(Vector2 p) {
        Queue(InputEvent::Type::PointerDown, p);
        Queue(InputEvent::Type::PointerUp, p);
        Engine::StepFrames(2);
    }
    // Press at `from`, move to `to` in `steps` frames, release there.
    static void Drag(Vector2 from, Vector2 to, int steps) {
        Queue(InputEvent::Type::PointerDown, from);
        Engine::Step();
        // Counting starts at 1 because the press already had its frame at `from`. With 4 steps the
        // moves land at 0.25, 0.5, 0.75 and 1, so the pointer has reached `to` before the release,
        // and 6 frames run in all. With 0 steps there is no move and no division.
        for (int i = 1; i <= steps; ++i) {
            Queue(InputEvent::Type::PointerMove, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Engine::Step();
        }
        Queue(InputEvent::Type::PointerUp, to);
        Engine::Step();
    }
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, const std::string& what, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}

}  // namespace vb::test
