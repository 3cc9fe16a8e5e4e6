#include "tests/soak/soak_run.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <sstream>

#include "sections/calculations.h"
#include "sections/number_text.h"
#include "views/fields.h"
#include "views/paged_view.h"

namespace bodyguide::soak {

ApplicationOptions headlessOptions() {
    ApplicationOptions options;
    options.contentDir = BODYGUIDE_BUILT_CONTENT;
    options.moduleFolder = BODYGUIDE_MODULE_FOLDER;
    options.tickRate = buildTickRate();
    return options;
}

namespace {

void forEachNode(Node& node, const std::function<void(Node&)>& visit) {
    visit(node);
    if (auto* view = dynamic_cast<PagedView*>(&node))
        view->forEachChild([&](Node& child) { forEachNode(child, visit); });
}

std::string describe(const Node& node) { return node.name().empty() ? "an unnamed view" : node.path(); }

// What a result field may show: writeNumber's text of some value, one of the messages, or nothing.
bool isResultText(const std::string& text) {
    for (std::string_view allowed : {std::string_view(), fillAllTheBlanks, chooseManOrWoman, choosePhysicalActivity,
                                     std::string_view("Infinity"), std::string_view("-Infinity")})
        if (text == allowed) return true;
    return writeNumber(readNumber(text)) == text;
}

}  // namespace

std::vector<std::string> brokenInvariants(Application& app, const nlohmann::json& state) {
    std::vector<std::string> broken;
    PagedView& main = app.main();

    const nlohmann::json& screenValue = state["screen"];
    const int screen = screenValue.is_number_integer() ? screenValue.get<int>() : 0;
    if (screen < 1 || screen > 31) broken.push_back("the screen is " + screenValue.dump() + ", not one of 1 to 31");
    if (screen != main.currentPage())
        broken.push_back("the state line says screen " + screenValue.dump() + ", the main view shows " +
                         std::to_string(main.currentPage()));
    if (main.pageCount() != 31) broken.push_back("the main view has " + std::to_string(main.pageCount()) + " screens");

    forEachNode(main, [&](Node& node) {
        auto* view = dynamic_cast<PagedView*>(&node);
        if (view && (view->currentPage() < 1 || view->currentPage() > view->pageCount()))
            broken.push_back(describe(*view) + " is on page " + std::to_string(view->currentPage()) + " of " +
                             std::to_string(view->pageCount()));
    });

    for (const auto& [first, second] : {std::pair{"ehmaa1", "ehmaa2"}, std::pair{"ehmaa3", "ehmaa4"}}) {
        auto* a = main.findAs<PagedView>(first);
        auto* b = main.findAs<PagedView>(second);
        if (!a != !b)
            broken.push_back(std::string(a ? first : second) + " is shown without " + (a ? second : first));
        else if (a && a->currentPage() != b->currentPage())
            broken.push_back(std::string(first) + " is on page " + std::to_string(a->currentPage()) + ", " + second +
                             " on page " + std::to_string(b->currentPage()));
    }

    for (const auto& [path, text] : state["texts"].items())
        if (!text.is_string() || !isResultText(text.get<std::string>()))
            broken.push_back(path + " shows " + text.dump() + ", neither a number nor a message");

    const ShellSettings& s = app.settings();
    const std::set<std::string> configured{s.menuLink, s.downloadLink, s.socialPage, s.videoChannel, s.blog, s.storePage};
    for (const nlohmann::json& address : state["opened"])
        if (!address.is_string() || !configured.contains(address.get<std::string>()))
            broken.push_back("opened " + address.dump() + ", which is not a configured address");

    int nonEmpty = 0;
    for (const nlohmann::json& module : state["modules"])
        if (module.value("state", "") != "empty") ++nonEmpty;
    if (nonEmpty > 1) broken.push_back(std::to_string(nonEmpty) + " module containers are not empty");
    if (nonEmpty > 0 && screen != 30) broken.push_back("a module container is not empty on screen " + screenValue.dump());
    return broken;
}

namespace {

bool hasPartOnStage(const Node& node) {
    const Rect box = node.bounds();
    return std::max(box.x, 0.0) < std::min(box.x + box.width, Stage::width) &&
           std::max(box.y, 0.0) < std::min(box.y + box.height, Stage::height);
}

}  // namespace

// Walks the tree breadth first, view by view, as Stage::find does, so the first node met of each
// name is the one a lookup by that name finds.
Shown shownNow(Application& app) {
    Shown shown;
    std::set<std::string> met;
    std::vector<const PagedView*> level{&app.main()};
    while (!level.empty()) {
        std::vector<const PagedView*> deeper;
        for (const PagedView* view : level)
            view->forEachChild([&](Node& node) {
                if (auto* nested = dynamic_cast<const PagedView*>(&node)) deeper.push_back(nested);
                if (node.name().empty() || !met.insert(node.name()).second || node.discarded()) return;
                const bool field = dynamic_cast<NumberField*>(&node) != nullptr;
                const bool control = node.hasHandler(EventKind::Tap) || node.hasHandler(EventKind::TouchBegin) ||
                                     node.hasHandler(EventKind::TouchEnd);
                if (field) shown.fields.push_back(node.name());
                if (control && app.input().missedBy(node).empty()) shown.controls.push_back(node.name());
                if ((field || control) && hasPartOnStage(node)) shown.onStage.push_back(node.name());
            });
        level = std::move(deeper);
    }
    return shown;
}

std::string InputGenerator::point() {
    auto coordinate = [this](int extent) -> std::string {
        if (chance(6)) {
            const std::array<std::string, 7> edges{"0", "-1", "-0.5", std::to_string(extent), std::to_string(extent - 1) + ".999",
                                                   "-5000", std::to_string(extent * 10)};
            return edges[below(edges.size())];
        }
        std::string text = std::to_string(below(static_cast<std::uint64_t>(extent)));
        if (chance(10)) text += ".5";
        return text;
    };
    std::string x = coordinate(800);
    return x + " " + coordinate(480);
}

std::string InputGenerator::tickCommand() {
    const std::uint64_t kind = below(10);
    if (kind < 2) return "tick";
    if (kind < 6) return "tick " + std::to_string(1 + below(3));
    if (kind < 9) return "tick " + std::to_string(below(15));
    return "tick " + std::to_string(15 + below(60));
}

// Typed strings: numbers in every written form, Arabic-Indic digits, control characters, very
// long strings, and (when asked) invalid UTF-8. No line breaks: a line is one command.
std::string InputGenerator::typedText() {
    auto digits = [this](std::uint64_t most) {
        std::string out;
        for (std::uint64_t n = 1 + below(most); n > 0; --n) out += static_cast<char>('0' + below(10));
        return out;
    };
    auto number = [&] {
        std::string out;
        if (chance(25)) out += chance(50) ? "-" : "+";
        if (chance(85)) out += digits(6);
        if (chance(35)) out += "." + (chance(80) ? digits(6) : "");
        if (chance(20)) {
            out += chance(50) ? "e" : "E";
            if (chance(50)) out += chance(50) ? "-" : "+";
            out += digits(4);
        }
        return out;
    };
    auto arabicIndic = [&] {
        // U+0660..U+0669, U+06F0..U+06F9, the Arabic decimal separator U+066B among ASCII digits.
        std::string out;
        for (std::uint64_t n = 1 + below(6); n > 0; --n) {
            const std::uint64_t d = below(10), form = below(4);
            if (form == 0)
                out += "\xd9" + std::string(1, static_cast<char>(0xa0 + d));
            else if (form == 1)
                out += "\xdb" + std::string(1, static_cast<char>(0xb0 + d));
            else if (form == 2)
                out += "\xd9\xab";
            else
                out += static_cast<char>('0' + d);
        }
        return out;
    };
    auto control = [&] {
        std::string out = number();
        for (std::uint64_t n = 1 + below(3); n > 0; --n) {
            char c = static_cast<char>(below(32));
            if (c == '\n' || c == '\r') c = '\x7f';
            out.insert(below(out.size() + 1), 1, c);
        }
        return out;
    };
    auto longText = [&] {
        std::string out;
        const std::uint64_t length = chance(50) ? 33 + below(100) : 1000 + below(4000);
        while (out.size() < length) out += chance(90) ? digits(20) : number() + " ";
        return out;
    };
    auto invalid = [&] {
        const std::array<std::string, 7> bytes{"\xff", "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"};
        std::string out = number();
        const std::string& bad = bytes[below(bytes.size())];
        out.insert(below(out.size() + 1), bad);
        return out;
    };
    static const std::array<std::string, 18> special{"",        " ",      "inf",   "nan", "0x10", "1e309", "-1e-400",
                                                     "4.9e-324", "1.7976931348623157e308", ".", "-", "e5", "1e", "--1",
                                                     "+.5",     " 80 ",   "0",     "-0"};
    const std::uint64_t kind = below(invalidUtf8_ ? 11 : 10);
    if (kind < 4) return number();
    if (kind < 6) return special[below(special.size())];
    if (kind < 7) return arabicIndic();
    if (kind < 8) return control();
    if (kind < 10) return chance(30) ? longText() : number();
    typedInvalid_ = true;
    return invalid();
}

// Half the taps by name go to the control tapped least so far, so that the run reaches the
// screens behind rarely chosen entries instead of pacing between a list and its back control.
std::string InputGenerator::pickControl(const std::vector<std::string>& names) {
    std::string chosen = names[below(names.size())];
    if (chance(50))
        for (const std::string& name : names)
            if (taps_[name] < taps_[chosen]) chosen = name;
    ++taps_[chosen];
    return chosen;
}

std::string InputGenerator::next(Application& app) {
    typedInvalid_ = false;
    const Shown shown = shownNow(app);
    auto pick = [this](const std::vector<std::string>& names) { return names[below(names.size())]; };

    if (fingerDown_) {
        if (chance(40)) return "move " + point();
        fingerDown_ = false;
        if (!downName_.empty() && chance(70) &&
            std::find(shown.onStage.begin(), shown.onStage.end(), downName_) != shown.onStage.end())
            return "up " + downName_;
        return "up " + point();
    }

    auto tapByName = [&] { return shown.controls.empty() ? "tap " + point() : "tap " + pickControl(shown.controls); };
    const std::uint64_t roll = below(100);
    if (roll < 30) return tapByName();
    if (roll < 45) return "tap " + point();
    if (roll < 53 && !shown.onStage.empty()) {
        auto offset = [this] {
            const std::uint64_t reach = chance(85) ? 400 : 3000;
            return std::to_string(static_cast<long>(below(2 * reach + 1)) - static_cast<long>(reach));
        };
        // One draw per statement: the order of draws must not depend on the compiler.
        const std::string name = pick(shown.onStage);
        const std::string dx = offset();
        return "drag " + name + " " + dx + " " + offset();
    }
    if (roll < 61) {
        fingerDown_ = true;
        downName_.clear();
        if (!shown.onStage.empty() && chance(50)) {
            downName_ = pick(shown.onStage);
            return "down " + downName_;
        }
        return "down " + point();
    }
    if (roll < 79) {
        if (shown.fields.empty()) return tapByName();
        const std::string name = pick(shown.fields);
        return "type " + name + " " + typedText();
    }
    return tickCommand();
}

namespace {

class ScriptRunner {
public:
    ScriptRunner(Application& app, const std::string& file) : app_(app), script_(file, std::ios::trunc) {}

    bool writable() const { return static_cast<bool>(script_); }

    void comment(const std::string& text) { write("# " + text); }

    // Runs one line through the driver; returns what went wrong, empty if nothing. A line that
    // may be refused is written with a leading space, which the driver skips; if it is refused,
    // that space becomes '#', so the script replays past it as the run went on past it.
    std::string run(const std::string& line, std::string& out, bool mayBeRefused = false) {
        const auto start = script_.tellp();
        write(mayBeRefused ? " " + line : line);
        std::istringstream in(line + "\n");
        std::ostringstream printed, errors;
        try {
            if (app_.driver().run(in, printed, errors) != 0) {
                if (!mayBeRefused) return "the driver refused it: " + errors.str();
                script_.seekp(start);
                script_.put('#');
                script_.seekp(0, std::ios::end);
                script_.flush();
            }
        } catch (const std::exception& e) {
            return std::string("the driver threw: ") + e.what();
        }
        out = printed.str();
        return "";
    }

    int lineNumber() const { return lines_; }

private:
    void write(const std::string& line) {
        script_ << line << '\n' << std::flush;  // flushed, so that a crash leaves the script
        ++lines_;
    }

    Application& app_;
    std::ofstream script_;
    int lines_ = 0;
};

}  // namespace

SoakResult runSoak(Application& app, const SoakOptions& options) {
    SoakResult result;
    ScriptRunner runner(app, options.scriptFile);
    if (!runner.writable()) {
        result.failure = "cannot write the script file " + options.scriptFile;
        return result;
    }
    runner.comment("random input, seed " + std::to_string(options.seed) + ", " + std::to_string(options.events) +
                   " events; replay: bodyguide --headless --script FILE");
    InputGenerator generator(options.seed, options.invalidUtf8);

    auto fail = [&](const std::string& line, const std::string& what) {
        std::ostringstream message;
        message << "seed " << options.seed << ", event " << result.events << " (line " << runner.lineNumber()
                << " of the script: " << nlohmann::json(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                << "): " << what << "\nreplay: "
                << BODYGUIDE_EXECUTABLE << " --headless --script " << options.scriptFile;
        result.failure = message.str();
    };

    std::string out;
    while (result.events < options.events) {
        const std::string line = generator.next(app);
        ++result.events;
        if (std::string error = runner.run(line, out, generator.mayBeRefused()); !error.empty()) {
            fail(line, error);
            return result;
        }
        const int shown = app.main().currentPage();
        if (std::find(result.screensSeen.begin(), result.screensSeen.end(), shown) == result.screensSeen.end())
            result.screensSeen.push_back(shown);
        if (result.events % options.chunk != 0 && result.events != options.events) continue;

        if (std::string error = runner.run("state", out); !error.empty()) {
            fail("state", error);
            return result;
        }
        nlohmann::json state;
        try {
            state = nlohmann::json::parse(out);
        } catch (const nlohmann::json::exception& e) {
            fail("state", std::string("the state line is no JSON: ") + e.what());
            return result;
        }
        result.lastState = out;
        if (std::vector<std::string> broken = brokenInvariants(app, state); !broken.empty()) {
            std::string what;
            for (const std::string& b : broken) what += (what.empty() ? "" : "; ") + b;
            fail("state", what);
            return result;
        }
    }
    return result;
}

}  // namespace bodyguide::soak
