#pragma once
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/input/InputScript.h"

union SDL_Event;

namespace vb {

// Reads input first in every frame: the window's input events (when SDL's event queue is running) and
// the attached input script, then updates Input. Add it once at start-up: Engine::Module<InputModule>().
//
// It takes only input events (keyboard, text, mouse, touch) from SDL's queue; a window loop that polls
// SDL itself must leave those in the queue or hand them to QueueSdlEvent.
class InputModule : public EngineModule {
public:
    int Order() const override { return -1000; }
    void BeginFrame() override;
    void OnEngineReset() override;

    // Plays the script from the next frame on (nothing: stop playing one).
    void SetScript(std::unique_ptr<InputScript> script);
    InputScript* script() const { return _script.get(); }
    // Whether input events are taken from SDL's queue (on by default; only while SDL's events run).
    void SetReadSdlEvents(bool read) { _readSdl = read; }

    // Turns one SDL event into Input happenings (for window loops that poll SDL themselves).
    static void QueueSdlEvent(const SDL_Event& event);

private:
    std::unique_ptr<InputScript> _script;
    bool _readSdl = true;
};

}  // namespace vb
