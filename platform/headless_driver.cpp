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

// Reads "COMMAND X Y"; returns an error message, empty on success.
std::string readPoint(const std::vector<std::string>& w, Point& p) {
    if (w.size() != 3) return w[0] + " needs X and Y stage coordinates";
    auto refused = [&w](const std::string& word) {
        return w[0] + " needs finite numbers for X and Y, not \"" + word + "\"";
    };
    if (!readCoordinate(w[1], p.x)) return refused(w[1]);
    if (!readCoordinate(w[2], p.y)) return refused(w[2]);
    return "";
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

// The centre of the part of a node's box that lies on the stage.
std::optional<Point> visibleCentre(const Node& node) {
    const Rect box = node.bounds();
    const double left = std::max(box.x, 0.0), right = std::min(box.x + box.width, Stage::width);
    const double top = std::max(box.y, 0.0), bottom = std::min(box.y + box.height, Stage::height);
    if (left >= right || top >= bottom) return std::nullopt;
    return Point{(left + right) / 2, (top + bottom) / 2};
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
    if (command == "tap" && w.size() == 2) {
        Node* target = stage_.find(w[1]);
        if (!target) return "no control named \"" + w[1] + "\" is shown";
        Rect box = target->bounds();
        stage_.deliver(*target, Event{EventKind::Tap, target, {box.x + box.width / 2, box.y + box.height / 2}, 0});
        return "";
    }
    if ((command == "down" || command == "up") && w.size() == 2) {
        Node* target = stage_.find(w[1]);
        if (!target) return "no control named \"" + w[1] + "\" is shown";
        std::optional<Point> at = visibleCentre(*target);
        if (!at) return "\"" + w[1] + "\" has no part on the stage";
        if (command == "down")
            input_.press(0, *at, now());
        else
            input_.release(0, *at, now());
        return "";
    }
    if (command == "drag") {
        Point by;
        if (w.size() != 4 || !readCoordinate(w[2], by.x) || !readCoordinate(w[3], by.y)) return "drag needs a name and finite DX and DY";
        Node* target = stage_.find(w[1]);
        if (!target) return "no control named \"" + w[1] + "\" is shown";
        std::optional<Point> from = visibleCentre(*target);
        if (!from) return "\"" + w[1] + "\" has no part on the stage";
        input_.press(0, *from, now());
        for (int step = 1; step <= dragSteps; ++step)
            input_.move(0, {from->x + by.x * step / dragSteps, from->y + by.y * step / dragSteps});
        input_.release(0, {from->x + by.x, from->y + by.y}, now());
        return "";
    }
    if (command == "tap" || command == "down" || command == "move" || command == "up") {
        Point p;
        if (std::string error = readPoint(w, p); !error.empty()) return error;
        if (command == "tap") {
            input_.press(0, p, now());
            input_.release(0, p, now());
        } else if (command == "down") {
            input_.press(0, p, now());
        } else if (command == "move") {
            input_.move(0, p);
        } else {
            input_.release(0, p, now());
        }
        return "";
    }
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
