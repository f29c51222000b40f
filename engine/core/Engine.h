#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/EngineModule.h"

namespace vb {

class Component;
class GameObject;
class Object;

// The frame loop: physics steps, Update, LateUpdate, modules, end-of-frame destruction.
// One frame is:
//   modules' BeginFrame (input); pending Start; per fixed step { BeforeFixedUpdate, FixedUpdate, FixedStep, AfterFixedStep };
//   pending Start; Update; modules' Update (routines, tweens, animation); scene loading;
//   LateUpdate; modules' LateUpdate; Render; destruction of what was destroyed.
class Engine {
public:
    // The frame time headless runs use, so that a run repeats exactly.
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

    // Runs one frame that lasted `frameTime` real seconds.
    static void Step(float frameTime = kHeadlessFrameTime);
    static void StepFrames(int frames, float frameTime = kHeadlessFrameTime);
    // Destroys every scene and object and resets time and modules; for tests and shutdown.
    static void Reset();

    static void AddModule(std::unique_ptr<EngineModule> module);
    template <class T> static T* GetModule() { return static_cast<T*>(FindModule(typeid(T))); }
    // The module of type T, added when missing.
    template <class T> static T& Module() {
        if (T* m = GetModule<T>()) return *m;
        auto m = std::make_unique<T>();
        T* raw = m.get();
        AddModule(std::move(m));
        return *raw;
    }

    // Tell every awake, enabled component of a live scene about the application (window focus, pause,
    // quit), in creation order.
    static void SendApplicationFocus(bool hasFocus);
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

    static void RequestQuit();
    static bool quitRequested();

    // Runs a component callback; an exception is logged with the object's name and the frame goes on.
    static void Guarded(Component* component, const char* callback, const std::function<void()>& call);

    // Object model hooks (GameObject, Component, scenes).
    struct Internal {
        static void Track(Component* c);
        static void Untrack(Component* c);
        static void ScheduleDestroy(Object* o, float delay);
        static void NotifyDeactivated(Component* c);
        static void RunPendingStarts();
        static void DestroyNow(Object* o);
        static void DestroyObjectNow(GameObject* go);
        static void DestroyComponentNow(Component* c);
    };

private:
    static EngineModule* FindModule(const std::type_info& type);
};

}  // namespace vb
