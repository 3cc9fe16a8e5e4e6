#include "figures/record_reader.h"

#include <algorithm>
#include <cmath>

#include "figures/equipment.h"
#include "figures/solver.h"
#include "views/scene_loader.h"

namespace bodyguide {

namespace figures {

namespace {

constexpr double maxMeasure = 1000;  // cm or degrees, either way

std::string listOf(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string oneOf(const JsonReader& r, const std::vector<std::string>& names, const char* what) {
    const std::string value = r.string();
    if (std::find(names.begin(), names.end(), value) == names.end())
        r.fail("unknown " + std::string(what) + " \"" + value + "\" (one of " + listOf(names) + ")");
    return value;
}

double measure(const JsonReader& r) {
    const double v = r.number();
    if (!std::isfinite(v) || std::abs(v) > maxMeasure) r.fail("must lie between -1000 and 1000");
    return v;
}

std::vector<std::string> names(const auto& table) {
    std::vector<std::string> out;
    for (const auto& row : table) out.push_back(row.name);
    return out;
}

std::vector<std::string> jointKeys() {
    std::vector<std::string> out;
    for (const JointInfo& j : joints()) {
        out.push_back(j.name);
        if (j.paired) out.push_back(std::string("left-") + j.name), out.push_back(std::string("right-") + j.name);
    }
    return out;
}

std::vector<Contact> readContacts(const JsonReader& list) {
    std::vector<Contact> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonReader c = list.at(i);
        c.expectObject();
        out.push_back({oneOf(c.field("part"), bodyPoints(), "body point"), c.field("on").string(), c.path()});
    }
    return out;
}

Moment readMoment(const JsonReader& m) {
    m.expectObject();
    Moment out;
    if (auto angles = m.optionalField("angles")) {
        angles->expectObject();
        const std::vector<std::string> allowed = jointKeys();
        for (const std::string& key : angles->keys()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                angles->field(key.c_str()).fail("unknown joint \"" + key + "\" (one of " + listOf(allowed) + ")");
            out.angles[key] = measure(angles->field(key.c_str()));
        }
    }
    if (auto lean = m.optionalField("lean")) out.lean = measure(*lean);
    if (auto contacts = m.optionalField("contacts")) out.contacts = readContacts(*contacts);
    return out;
}

EquipmentItem readItem(const JsonReader& r) {
    r.expectObject();
    EquipmentItem item;
    JsonReader kindField = r.field("kind");
    item.kind = oneOf(kindField, names(equipmentKinds()), "equipment");
    const EquipmentKind& kind = *kindNamed(item.kind);
    item.name = r.string("name", item.kind);
    item.field = r.path();
    for (const auto& [name, fallback] : kind.parameters) item.numbers[name] = r.has(name) ? measure(r.field(name)) : fallback;
    if (auto held = r.optionalField("held")) {
        if (kind.mount == Mount::Fixed) held->fail("a " + item.kind + " stands where it is put and is not held");
        item.held = oneOf(*held, bodyPoints(), "body point");
    } else if (kind.mount == Mount::Held) {
        r.fail("a " + item.kind + " needs \"held\": the body point it moves with");
    }
    if (item.kind == "cable") item.attachment = r.has("attachment") ? oneOf(r.field("attachment"), cableAttachments(), "attachment") : "handle";
    return item;
}

// A solver fault at the deepest part of `field` (a JSON pointer below `at`) that exists.
[[noreturn]] void failAt(const JsonReader& at, const std::string& field, const std::string& what, std::size_t from = 1) {
    if (from < field.size()) {
        const std::size_t to = std::min(field.find('/', from), field.size());
        const std::string step = field.substr(from, to - from);
        const bool index = !step.empty() && std::all_of(step.begin(), step.end(), ::isdigit);
        if (at.value().is_array() && index && std::stoul(step) < at.size()) failAt(at.at(std::stoul(step)), field, what, to + 1);
        if (at.value().is_object() && at.has(step.c_str())) failAt(at.field(step.c_str()), field, what, to + 1);
    }
    at.fail(what);
}

}  // namespace

std::shared_ptr<FigureRecord> readFigure(const JsonReader& r, int page) {
    const std::string where = "page " + std::to_string(page) + ": ";
    try {
        r.expectObject();
        auto record = std::make_shared<FigureRecord>();
        record->posture = oneOf(r.field("posture"), names(postures()), "posture");
        const std::string view = oneOf(r.field("view"), {"side", "front", "end"}, "view");
        record->view = view == "side" ? View::Side : view == "front" ? View::Front : View::End;
        record->muscle = oneOf(r.field("muscle"), figures::muscles(), "muscle");
        if (auto list = r.optionalField("equipment")) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                EquipmentItem item = readItem(list->at(i));
                for (const EquipmentItem& other : record->equipment)
                    if (other.name == item.name)
                        list->at(i).fail("a second item named \"" + item.name + "\": give one of them a \"name\"");
                record->equipment.push_back(std::move(item));
            }
        }
        if (auto contacts = r.optionalField("contacts")) record->contacts = readContacts(*contacts);
        record->start = readMoment(r.field("start"));
        record->end = readMoment(r.field("end"));
        if (auto moving = r.optionalField("moving")) record->moving = oneOf(*moving, jointPoints(), "joint point");
        r.rejectUnknownKeys();
        for (Contact& c : record->contacts) c.field = c.field.substr(r.path().size());
        for (Moment* m : {&record->start, &record->end})
            for (Contact& c : m->contacts) c.field = c.field.substr(r.path().size());
        try {
            solve(*record);
        } catch (const FigureError& e) {
            failAt(r, e.field, where + e.what());
        }
        return record;
    } catch (const ContentError& e) {
        const std::string message = e.what();
        if (message.find(where) != std::string::npos) throw;
        // Put the page after the file and path, before what is wrong.
        const std::size_t cut = message.find(": ", message.find(r.path()));
        throw ContentError(cut == std::string::npos ? where + message : message.substr(0, cut + 2) + where + message.substr(cut + 2));
    }
}

}  // namespace figures

void installFigureReader(SceneLoader& loader) {
    loader.setFigureReader([](const JsonReader& figure, int page) -> std::shared_ptr<const figures::FigureRecord> {
        return figures::readFigure(figure, page);
    });
}

}  // namespace bodyguide
