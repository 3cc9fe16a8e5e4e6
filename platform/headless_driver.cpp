#include "platform/headless_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "views/fields.h"
#include "views/paged_view.h"

namespace bodyguide {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Far more than any script needs, few enough that a tick command always ends soon.
constexpr long maxTicksPerCommand = 1'000'000;

// A coordinate: a finite number, the whole word (from_chars alone would take "nan" and "inf").
bool readCoordinate(const std::string& text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(value);
}

// Whether a word is written as a number (whole or in part), so that it is read as a coordinate
// and refused as one, rather than taken for a control's name.
bool numeric(const std::string& word) {
    double value = 0;
    return std::from_chars(word.data(), word.data() + word.size(), value).ec == std::errc{};
}

// Far more fingers than a hand has; the touch ids of the window are its own.
constexpr int maxTouchId = 99;

// Reads the optional finger ID at w[at]; returns an error message, empty on success.
std::string readTouchId(const std::vector<std::string>& w, std::size_t at, int& id) {
    id = 0;
    if (w.size() <= at) return "";
    const std::string& word = w[at];
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
    if (ec != std::errc{} || end != word.data() + word.size() || id < 0 || id > maxTouchId)
        return w[0] + " needs a finger ID from 0 to " + std::to_string(maxTouchId) + ", not \"" + word + "\"";
    return "";
}

// Reads "COMMAND X Y [ID]" (`withId`) or "COMMAND X Y"; returns an error message, empty on success.
std::string readPoint(const std::vector<std::string>& w, Point& p, int& id, bool withId) {
    if (w.size() != 3 && !(withId && w.size() == 4)) return w[0] + " needs X and Y stage coordinates";
    auto refused = [&w](const std::string& word) {
        return w[0] + " needs finite numbers for X and Y, not \"" + word + "\"";
    };
    if (!readCoordinate(w[1], p.x)) return refused(w[1]);
    if (!readCoordinate(w[2], p.y)) return refused(w[2]);
    return readTouchId(w, 3, id);
}

// Reads the count of "tick [N]"; returns an error message, empty on success.
std::string readTickCount(const std::vector<std::string>& w, long& count) {
    count = 1;
    if (w.size() > 2) return "tick takes at most one number";
    if (w.size() == 1) return "";
    const std::string& word = w[1];
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), count);
    if (ec == std::errc::invalid_argument || end != word.data() + word.size() || word.front() == '-')
        return "tick needs a whole number of ticks, not \"" + word + "\"";
    if (ec == std::errc::result_out_of_range || count > maxTicksPerCommand)
        return "tick takes at most " + std::to_string(maxTicksPerCommand) + " ticks at a time, not \"" + word + "\"";
    return "";
}

constexpr int dragSteps = 10;

}  // namespace

HeadlessDriver::HeadlessDriver(Stage& stage, InputRouter& input, Renderer& renderer, int tickRate)
    : stage_(stage), input_(input), renderer_(renderer), tickRate_(tickRate) {}

// Replaces the field's text as a keyboard would after emptying it: through the field's own
// typing path, so its UTF-8 check and its cap hold here as they do for keystrokes.
std::string HeadlessDriver::typeIntoField(const std::string& name, const std::string& text) {
    auto* field = dynamic_cast<NumberField*>(stage_.find(name));
    if (!field) return "no number field named \"" + name + "\" is shown";
    if (!field->setText(text))
        return "the text typed into \"" + name + "\" is not valid UTF-8; the field keeps its text";
    return "";
}

// A named control is aimed at where a finger would aim: the centre of its visible part.
std::string HeadlessDriver::aimAt(const std::string& name, Point& at) const {
    Node* target = stage_.find(name);
    if (!target) return "no control named \"" + name + "\" is shown";
    std::optional<Point> aim = InputRouter::aimPoint(*target);
    if (!aim) return "\"" + name + "\" has no part on the stage";
    at = *aim;
    return "";
}

// tap, down, move, up and drag: what a finger does, through the input router's hit-testing.
std::string HeadlessDriver::touch(const std::vector<std::string>& w) {
    const std::string& command = w[0];
    const bool named = w.size() >= 2 && !numeric(w[1]) && command != "move";
    if (command == "tap" && named) {
        if (w.size() != 2) return "tap needs one control name, or X and Y";
        Node* target = stage_.find(w[1]);
        if (!target) return "no control named \"" + w[1] + "\" is shown";
        return input_.tapAimedAt(*target, now());
    }
    if (command == "drag") return dragControl(w);
    Point at;
    int id = 0;
    if (named) {
        if (w.size() > 3) return command + " needs a control name and at most a finger ID";
        if (std::string error = readTouchId(w, 2, id); !error.empty()) return error;
        if (std::string error = aimAt(w[1], at); !error.empty()) return error;
    } else if (std::string error = readPoint(w, at, id, command != "tap"); !error.empty()) {
        return error;
    }
    if (command == "tap") {
        id = input_.freeTouchId();
        input_.press(id, at, now());
        input_.release(id, at, now());
    } else if (command == "down") {
        input_.press(id, at, now());
    } else if (command == "move") {
        input_.move(id, at);
    } else {
        input_.release(id, at, now());
    }
    return "";
}

// drag NAME DX DY [ID]: down at the control's centre, moves in steps to DX, DY away, up there.
std::string HeadlessDriver::dragControl(const std::vector<std::string>& w) {
    Point by, from;
    int id = 0;
    if ((w.size() != 4 && w.size() != 5) || !readCoordinate(w[2], by.x) || !readCoordinate(w[3], by.y))
        return "drag needs a name, finite DX and DY, and at most a finger ID";
    if (std::string error = readTouchId(w, 4, id); !error.empty()) return error;
    if (std::string error = aimAt(w[1], from); !error.empty()) return error;
    input_.press(id, from, now());
    for (int step = 1; step <= dragSteps; ++step)
        input_.move(id, {from.x + by.x * step / dragSteps, from.y + by.y * step / dragSteps});
    input_.release(id, {from.x + by.x, from.y + by.y}, now());
    return "";
}

InputRouter::Millis HeadlessDriver::now() const {
    return static_cast<InputRouter::Millis>(stage_.ticks() * 1000 / static_cast<std::uint64_t>(tickRate_));
}

int HeadlessDriver::run(std::istream& script, std::ostream& out, std::ostream& errors) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (between_) between_();
        std::string error = execute(line, out);
        if (!error.empty()) {
            errors << "line " << number << ": " << error << '\n';
            return 2;
        }
    }
    return 0;
}

std::string HeadlessDriver::execute(const std::string& line, std::ostream& out) {
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') return "";
    const std::string& command = w[0];

    if (command == "tick") {
        long count = 1;
        if (std::string error = readTickCount(w, count); !error.empty()) return error;
        for (long i = 0; i < count; ++i) {
            stage_.tick();
            if (afterTick_) afterTick_();
        }
        return "";
    }
    if (command == "tap" || command == "down" || command == "move" || command == "up" || command == "drag")
        return touch(w);
    if (command == "type") {
        if (w.size() < 2) return "type needs a field name";
        // The text is the rest of the line after the name and one space, kept exactly.
        std::size_t nameAt = line.find(w[1], line.find("type") + 4);
        std::size_t textAt = nameAt + w[1].size();
        std::string text = textAt < line.size() ? line.substr(textAt + 1) : "";
        return typeIntoField(w[1], text);
    }
    if (command == "shot") {
        if (w.size() != 2) return "shot needs one file name";
        if (!renderer_.writePng(stage_, w[1])) return "cannot write \"" + w[1] + "\"";
        return "";
    }
    if (command == "state") {
        if (w.size() != 1) return "state takes nothing";
        out << stateLine(stage_, extras_) << std::endl;
        return "";
    }
    return "unknown command \"" + command + "\"";
}

}  // namespace bodyguide
