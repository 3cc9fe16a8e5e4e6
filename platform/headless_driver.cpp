#include "platform/headless_driver.h"

#include <charconv>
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

bool readNumber(const std::string& text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool readPoint(const std::vector<std::string>& w, Point& p) {
    return w.size() == 3 && readNumber(w[1], p.x) && readNumber(w[2], p.y);
}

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
        if (w.size() > 2) return "tick takes at most one number";
        if (w.size() == 2) {
            auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), count);
            if (ec != std::errc{} || end != w[1].data() + w[1].size() || count < 0)
                return "tick needs a whole number of ticks, not \"" + w[1] + "\"";
        }
        for (long i = 0; i < count; ++i) stage_.tick();
        return "";
    }
    if (command == "tap" && w.size() == 2) {
        Node* target = stage_.find(w[1]);
        if (!target) return "no control named \"" + w[1] + "\" is shown";
        Rect box = target->bounds();
        stage_.deliver(*target, Event{EventKind::Tap, target, {box.x + box.width / 2, box.y + box.height / 2}, 0});
        return "";
    }
    if (command == "tap" || command == "down" || command == "move" || command == "up") {
        Point p;
        if (!readPoint(w, p)) return command + " needs X and Y stage coordinates";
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
