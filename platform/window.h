// Window: the SDL2 window that shows the stage and feeds it input and display ticks.
//
// The stage is scaled to fit the window, letterboxed, and drawn at the window's full pixel
// resolution (sharp on high-DPI screens). A display tick runs at the build-set rate; a frame is
// drawn and presented only after something changed or the window was resized or exposed. Mouse
// buttons and touch fingers become presses, moves and releases on stage coordinates. Closing the
// window ends the run.
#pragma once

#include <functional>
#include <memory>

#include "platform/input_router.h"
#include "platform/renderer.h"
#include "views/stage.h"

namespace bodyguide {

class Window {
public:
    explicit Window(int tickRate);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window, still empty; false (with the reason in `error`) when no display can be
    // had. It takes no stage yet: the program loads its content meanwhile.
    bool open(std::string& error);
    // Shows the stage, drawing its first frame, and feeds it input from then on.
    void show(Stage& stage, Renderer& renderer, InputRouter& input);
    // Runs until the window is closed (after show). `betweenEvents` runs once per loop turn on
    // this thread, before the ticks and the frame; `afterFrame` after them, in the turn's spare time.
    void run(const std::function<void()>& betweenEvents = {}, const std::function<void()>& afterFrame = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bodyguide
