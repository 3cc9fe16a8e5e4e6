// HeadlessDriver: runs the program without a window from a script, one command per line.
//
//   tick [N]        advance N display ticks (default 1, at most 1,000,000)
//   tap NAME        a finger's tap at the centre of the named control's visible part, through
//                   hit-testing; fails naming what took it when that is not the control
//   tap X Y         tap at stage coordinates (finite numbers)
//   down X Y [ID] | move X Y [ID] | up X Y [ID]   touch-begin, move and touch-end of finger ID
//                   (0 to 99, default 0)
//   down NAME [ID] | up NAME [ID]   touch-begin / touch-end at the centre of a control's visible part
//   drag NAME DX DY [ID]            touch-begin there, moves in steps to DX, DY away, touch-end
// Taps use a finger that is not down, so they leave a finger held by down where it is.
//   type NAME TEXT  type TEXT into the emptied number field as a keyboard would (TEXT is the
//                   rest of the line): valid UTF-8 only, cut to the field's cap
//   shot FILE       write what is shown as a PNG, at stage size
//   state           print one line of JSON
//
// Blank lines and lines starting with '#' are skipped. The first command that cannot be carried
// out stops the run with "line N: message" and exit code 2; a finished script exits 0. Time is
// simulated: each tick advances the clock by one tick period, and nothing else does.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/input_router.h"
#include "platform/renderer.h"
#include "platform/state_report.h"
#include "views/stage.h"

namespace bodyguide {

class HeadlessDriver {
public:
    HeadlessDriver(Stage& stage, InputRouter& input, Renderer& renderer, int tickRate);

    void setStateExtras(StateExtras extras) { extras_ = std::move(extras); }
    // Runs before every command: work finished in the background is taken in between commands.
    void setBetweenCommands(std::function<void()> between) { between_ = std::move(between); }
    // Runs after every simulated tick: the spare time the window has between frames.
    void setAfterTick(std::function<void()> afterTick) { afterTick_ = std::move(afterTick); }

    int run(std::istream& script, std::ostream& out, std::ostream& errors);

private:
    // Carries out one line; returns an error message, empty on success.
    std::string execute(const std::string& line, std::ostream& out);
    InputRouter::Millis now() const;
    std::string touch(const std::vector<std::string>& words);
    std::string dragControl(const std::vector<std::string>& words);
    std::string aimAt(const std::string& name, Point& at) const;
    // Returns an error message, empty on success.
    std::string typeIntoField(const std::string& name, const std::string& text);

    Stage& stage_;
    InputRouter& input_;
    Renderer& renderer_;
    int tickRate_;
    StateExtras extras_;
    std::function<void()> between_;
    std::function<void()> afterTick_;
};

}  // namespace bodyguide
