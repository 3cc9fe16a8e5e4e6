// HeadlessDriver: runs the program without a window from a script, one command per line.
//
//   tick [N]        advance N display ticks (default 1, at most 1,000,000)
//   tap NAME        tap the control of that instance name on what is shown (any depth)
//   tap X Y         tap at stage coordinates (finite numbers)
//   down X Y | move X Y | up X Y    touch-begin, move and touch-end of one finger
//   down NAME | up NAME             touch-begin / touch-end at the centre of a control's visible part
//   drag NAME DX DY                 touch-begin there, moves in steps to DX, DY away, touch-end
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
