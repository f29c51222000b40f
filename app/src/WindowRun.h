#pragma once
#include "app/src/CommandLine.h"

struct SDL_WindowEvent;

namespace Velbrook {

// Plays in a window until it is closed (or for --frames frames). Returns the exit code; 3 when no
// window could be opened.
int RunWindow(const CommandLine& options);
// What a window event means to the program: minimised or hidden pauses it, restored or shown resumes
// it; focus changes are passed on.
void HandleWindowEvent(const SDL_WindowEvent& event);
// The screen saver off while the game asks the screen never to sleep, on otherwise.
void ApplyScreenSaver(bool neverSleep);

}  // namespace Velbrook
