#include "figures/equipment.h"

#include <algorithm>
#include <cmath>

namespace bodyguide::figures {

namespace {

constexpr double degree = M_PI / 180;

Vec along(double degrees) { return {std::cos(degrees * degree), std::sin(degrees * degree)}; }
Vec unit(Vec v) {
    const double n = length(v);
    return n > 1e-9 ? v * (1 / n) : Vec{0, 1};
}
Vec perpendicular(Vec v) { return {-v.y, v.x}; }  // a quarter turn anticlockwise

Shape capsule(Vec a, Vec b, double r, Tone tone, Layer layer = Layer::Middle) {
    return {Shape::Form::Capsule, a, b, {}, {}, r, r, tone, layer};
}
Shape circle(Vec at, double r, Tone tone, Layer layer = Layer::Middle) {
    return {Shape::Form::Circle, at, at, {}, {}, r, 0, tone, layer};
}
Shape ring(Vec at, double r, double stroke, Tone tone, Layer layer = Layer::Middle) {
    return {Shape::Form::Ring, at, at, {}, {}, r, stroke, tone, layer};
}
// A slab whose top face runs from a to b, `thickness` below that face.
Shape slab(Vec a, Vec b, double thickness, Tone tone, Layer layer = Layer::Middle) {
    const Vec down = perpendicular(unit(a - b)) * thickness;
    return {Shape::Form::Box, a, b, b + down, a + down, 0, 0, tone, layer};
}
// A box centred on `centre`, `along` long in direction `dir` and `across` wide.
Shape box(Vec centre, Vec dir, double alongSize, double across, Tone tone, Layer layer = Layer::Middle) {
    const Vec u = unit(dir) * (alongSize / 2), n = perpendicular(unit(dir)) * (across / 2);
    return {Shape::Form::Box, centre - u - n, centre + u - n, centre + u + n, centre - u + n, 0, 0, tone, layer};
}

double p(const EquipmentItem& item, const char* name) { return item.numbers.at(name); }

// A bench: one pad at `height`, or (with an angle) a seat and a back pad rising toward -x.
Built bench(const EquipmentItem& item, const Hold&, View view) {
    const double x = p(item, "x"), h = p(item, "height"), len = p(item, "length"), t = p(item, "thickness");
    const double angle = p(item, "angle"), seat = p(item, "seat");
    Built b;
    const Vec pivot{x, h};
    const Vec backDir = along(180 - angle);  // toward the head end
    const Vec headEnd = pivot + backDir * (angle == 0 ? len / 2 : len);
    const Vec footEnd = angle == 0 ? pivot + Vec{len / 2, 0} : pivot + Vec{seat, 0};
    if (view == View::Front && p(item, "end-on") != 0) {
        b.shapes.push_back(box({x, h - t / 2}, {1, 0}, 32, t, Tone::Pad));
        b.shapes.push_back(capsule({x, 0}, {x, h - t}, 2.5, Tone::Frame, Layer::Far));
    } else {
        b.shapes.push_back(capsule({footEnd.x - 6, 1.5}, {footEnd.x - 6, h - t}, 2.5, Tone::Frame, Layer::Far));
        b.shapes.push_back(capsule({x - (angle == 0 ? len / 2 - 6 : 10), 1.5}, {x - (angle == 0 ? len / 2 - 6 : 10), h - t}, 2.5,
                                   Tone::Frame, Layer::Far));
        b.shapes.push_back(slab(headEnd, angle == 0 ? footEnd : pivot, t, Tone::Pad));
        if (angle != 0 && seat > 0) b.shapes.push_back(slab(pivot, footEnd, t, Tone::Pad));
    }
    b.parts = {{"top", angle == 0 ? pivot : pivot + backDir * (len / 2)}, {"left-end", headEnd}, {"right-end", footEnd},
               {"seat", angle == 0 ? pivot : pivot + Vec{seat / 2, 0}}};
    return b;
}

// A seat at `height`, `depth` deep, with a back pad of length `back` leaning back `back-angle`.
Built seat(const EquipmentItem& item, const Hold&, View view) {
    const double x = p(item, "x"), h = p(item, "height"), depth = p(item, "depth"), back = p(item, "back");
    const double t = p(item, "thickness");
    Built b;
    const double front = view == View::Side ? depth : 40;
    const Vec rear{x - front / 2, h}, fore{x + front / 2, h};
    b.shapes.push_back(capsule({x, 1.5}, {x, h - t}, 2.5, Tone::Frame, Layer::Far));
    b.shapes.push_back(capsule({x - front / 2 + 4, 1.5}, {x + front / 2 - 4, 1.5}, 2, Tone::Frame, Layer::Far));
    b.shapes.push_back(slab(rear, fore, t, Tone::Pad));
    b.parts = {{"seat", {x, h}}};
    if (back > 0 && view == View::Side) {
        const Vec up = along(90 + p(item, "back-angle"));
        const Vec base = rear + Vec{-t, t}, top = base + up * back;
        b.shapes.push_back(capsule(rear + Vec{-t / 2, 0}, base + up * (back * 0.5), 2.5, Tone::Frame, Layer::Far));
        b.shapes.push_back(slab(top, base, t, Tone::Pad));
        b.parts["back"] = base + up * (back / 2) + perpendicular(up) * -t;
    }
    return b;
}

// A pad or platform: a slab centred at (x, y), its top face `length` long at `angle`.
Built slabAt(const EquipmentItem& item, Tone tone) {
    const Vec centre{p(item, "x"), p(item, "y")};
    const Vec half = along(p(item, "angle")) * (p(item, "length") / 2);
    Built b;
    b.shapes.push_back(slab(centre - half, centre + half, p(item, "thickness"), tone));
    b.parts = {{"surface", centre}, {"top", centre}};
    return b;
}

// A bar held in the hands or across the back: side on, a plate seen flat (drawn as a ring so the
// head and the working joint stay visible); face on, the bar between the hands with its plates.
Built bar(const EquipmentItem& item, const Hold& hold, View view) {
    const double plate = p(item, "plate"), len = p(item, "length");
    Built b;
    if (view == View::Side) {
        b.shapes.push_back(circle(hold.at, 1.6, Tone::Iron, Layer::Near));
        if (plate > 0) b.shapes.push_back(ring(hold.at, plate / 2, 3, Tone::Iron, Layer::Near));
    } else {
        const Vec centre = hold.bothHands ? (hold.at + hold.other) * 0.5 : hold.at;
        const Vec dir = hold.bothHands && length(hold.other - hold.at) > 1 ? unit(hold.at - hold.other) : Vec{1, 0};
        b.shapes.push_back(capsule(centre - dir * (len / 2), centre + dir * (len / 2), 1.4, Tone::Iron, Layer::Near));
        for (double side : {-1.0, 1.0})
            if (plate > 0) b.shapes.push_back(box(centre + dir * (side * (len / 2 - 12)), dir, 5, plate, Tone::Iron, Layer::Near));
    }
    b.parts = {{"grip", hold.at}};
    return b;
}

// One dumbbell in a hand: side on, its end plate, or with a neutral grip (palm facing the body)
// its handle across the hand and both plates; face on, a short handle with two plates.
Built dumbbell(const EquipmentItem& item, const Hold& hold, View view) {
    const double plate = p(item, "plate");
    Built b;
    if (view == View::Side && p(item, "neutral") == 0) {
        b.shapes.push_back(circle(hold.at, plate / 2, Tone::Iron, Layer::Near));
    } else {
        const Vec dir = view == View::Side ? perpendicular(unit(hold.along)) : Vec{1, 0};
        b.shapes.push_back(capsule(hold.at - dir * 9, hold.at + dir * 9, 1.4, Tone::Iron, Layer::Near));
        for (double side : {-1.0, 1.0}) b.shapes.push_back(box(hold.at + dir * (side * 7), dir, 4, plate, Tone::Iron, Layer::Near));
    }
    b.parts = {{"grip", hold.at}};
    return b;
}

// A weight plate held to the body: edge on against a surface it rests on (the forehead, the back
// of the head), otherwise flat to the viewer in the hands.
Built weightPlate(const EquipmentItem& item, const Hold& hold, View) {
    const double size = p(item, "size"), t = 3;
    Built b;
    if (p(item, "edge") != 0) {
        const Vec centre = hold.at + hold.outward * (t / 2 + 2.5);
        b.shapes.push_back(box(centre, perpendicular(hold.outward), size, t, Tone::Iron, Layer::Near));
        // The hands take the edge away from the shoulders (`other`), where the arms can reach round.
        const Vec edge = perpendicular(hold.outward) * (size / 2 - 2);
        const Vec grip = length(centre + edge - hold.other) > length(centre - edge - hold.other) ? centre + edge : centre - edge;
        b.parts = {{"grip", grip}, {"centre", centre}};
    } else {
        b.shapes.push_back(ring(hold.at, size / 2, 4, Tone::Iron, Layer::Near));
        b.parts = {{"grip", hold.at}, {"centre", hold.at}};
    }
    return b;
}

// An exercise ball: standing on the floor at x, or held against a body point (under the shins, between
// the knees), on the side away from the body.
Built ball(const EquipmentItem& item, const Hold& hold, View) {
    const double r = p(item, "size") / 2;
    const Vec c = item.numbers.count("x") ? Vec{p(item, "x"), r} : hold.at + hold.outward * r;
    Built b;
    b.shapes.push_back(circle(c, r, Tone::Pad));
    b.parts = {{"top", c + Vec{0, r}}, {"centre", c}};
    return b;
}

// A folded towel or a small pad between a weight and the head, or one lying where it is put.
Built towel(const EquipmentItem& item, const Hold& hold, View) {
    Built b;
    const Vec centre = hold.at + hold.outward * 1.2;
    b.shapes.push_back(box(centre, perpendicular(hold.outward), p(item, "length"), 2.4, Tone::Pad, Layer::Near));
    b.parts = {{"top", centre}};
    return b;
}

Built bottle(const EquipmentItem& item, const Hold& hold, View) {
    Built b;
    b.shapes.push_back(box(hold.at, {0, 1}, p(item, "size"), 7, Tone::Frame, Layer::Near));
    b.parts = {{"grip", hold.at}};
    return b;
}

// A head harness: a strap around the head, and a chain hanging to a plate unless it is on a cable.
Built harness(const EquipmentItem& item, const Hold& hold, View) {
    Built b;
    b.shapes.push_back(ring(hold.at, segment::headRadius + 0.6, 1.6, Tone::Iron, Layer::Near));
    const double chain = p(item, "chain"), plate = p(item, "plate");
    if (chain > 0) {
        const Vec chin = hold.at + Vec{0, -segment::headRadius};
        const Vec end = chin + Vec{0, -chain};
        b.shapes.push_back(capsule(chin, end, 0.6, Tone::Cable, Layer::Near));
        if (plate > 0) b.shapes.push_back(ring(end + Vec{0, -plate / 2}, plate / 2, 3, Tone::Iron, Layer::Near));
    }
    b.parts = {{"strap", hold.at}};
    return b;
}

// A belt round the waist, or a wrist roller's stick in the hands (seen end on from the side), with
// a plate hanging from its chain or rope.
Built belt(const EquipmentItem& item, const Hold& hold, View) {
    Built b;
    const Vec down{0, -1};
    b.shapes.push_back(box(hold.at, {1, 0}, p(item, "width"), 4, Tone::Iron, Layer::Near));
    const Vec end = hold.at + down * p(item, "chain");
    b.shapes.push_back(capsule(hold.at, end, 0.6, Tone::Cable, Layer::Near));
    b.shapes.push_back(ring(end + down * (p(item, "plate") / 2), p(item, "plate") / 2, 3, Tone::Iron, Layer::Near));
    b.parts = {{"strap", hold.at}};
    return b;
}

// A cable station: the column, the pulley at `pulley` height, the cable to its end at the held
// point and what the end carries.
Built cable(const EquipmentItem& item, const Hold& hold, View) {
    const double x = p(item, "x"), pulley = p(item, "pulley");
    Built b;
    const Vec wheel{x, pulley};
    const double column = std::max(pulley + 30, 100.0);
    b.shapes.push_back(box({x - 5, column / 2}, {0, 1}, column, 8, Tone::Frame, Layer::Far));
    b.shapes.push_back(circle(wheel, 4.5, Tone::Iron, Layer::Far));
    b.shapes.push_back(capsule(wheel, hold.at, 0.5, Tone::Cable, Layer::Near));
    const Vec dir = unit(hold.at - wheel);
    if (item.attachment == "handle") {
        b.shapes.push_back(box(hold.at, perpendicular(dir), 12, 3, Tone::Iron, Layer::Near));
    } else if (item.attachment == "rope") {
        for (double side : {-1.0, 1.0})
            b.shapes.push_back(capsule(hold.at - dir * 3, hold.at + perpendicular(dir) * (side * 5) + dir * 6, 1.2, Tone::Frame, Layer::Near));
    } else if (item.attachment == "strap") {
        b.shapes.push_back(box(hold.at, dir, 8, 4, Tone::Pad, Layer::Near));
    } else if (item.attachment == "harness") {
        b.shapes.push_back(ring(hold.other, segment::headRadius + 0.6, 1.6, Tone::Iron, Layer::Near));
    }
    b.parts = {{"pulley", wheel}, {"end", hold.at}};
    return b;
}

// A machine lever turning about (x, y), with a pad where the body meets it.
Built lever(const EquipmentItem& item, const Hold& hold, View) {
    const Vec pivot{p(item, "x"), p(item, "y")};
    const double t = p(item, "thickness");
    Built b;
    const Vec padCentre = hold.at + hold.outward * (t / 2);
    b.shapes.push_back(circle(pivot, 4, Tone::Iron, Layer::Far));
    b.shapes.push_back(capsule(pivot, padCentre + hold.outward * (t / 2), 2, Tone::Frame, Layer::Far));
    b.shapes.push_back(box(padCentre, perpendicular(hold.outward), p(item, "pad"), t, Tone::Pad, Layer::Near));
    b.parts = {{"pad", hold.at}, {"pivot", pivot}};
    return b;
}

// A handle fixed to a machine frame at (x, y); face on, a pair of them a shoulder width apart,
// where "hands" on its grip put the two hands.
Built handle(const EquipmentItem& item, const Hold&, View view) {
    const Vec at{p(item, "x"), p(item, "y")};
    Built b;
    for (double side : view == View::Side ? std::vector<double>{0} : std::vector<double>{-1, 1}) {
        const Vec grip = at + Vec{side * segment::shoulderWidth / 2, 0};
        b.shapes.push_back(capsule(grip + Vec{side * 6 - (side == 0 ? 6 : 0), -12}, grip, 1.5, Tone::Frame, Layer::Far));
        b.shapes.push_back(circle(grip, 2, Tone::Iron, Layer::Near));
    }
    b.parts = {{"grip", at}};
    return b;
}

// A bar at (x, y): side on, its round end and the bracket that holds it; face on, the bar itself.
Built fixedBar(const EquipmentItem& item, const Hold&, View view) {
    const Vec at{p(item, "x"), p(item, "y")};
    const double len = p(item, "length");
    Built b;
    if (view == View::Side) {
        b.shapes.push_back(capsule(at, at + Vec{-len / 4, 0}, 1.6, Tone::Frame, Layer::Far));
        b.shapes.push_back(circle(at, 2, Tone::Iron, Layer::Near));
    } else {
        b.shapes.push_back(capsule(at - Vec{len / 2, 0}, at + Vec{len / 2, 0}, 1.6, Tone::Iron, Layer::Far));
    }
    b.parts = {{"bar", at}, {"grip", at}};
    return b;
}

// Two parallel bars at height `y`: side on, the near bar along the view and its posts; face on,
// the two bars' ends.
Built parallelBars(const EquipmentItem& item, const Hold&, View view) {
    const double x = p(item, "x"), y = p(item, "y"), len = p(item, "length"), gap = p(item, "width");
    Built b;
    if (view == View::Side) {
        b.shapes.push_back(capsule({x - len / 2, y}, {x + len / 2, y}, 2, Tone::Iron, Layer::Near));
        for (double side : {-1.0, 1.0}) b.shapes.push_back(capsule({x + side * len / 3, 1}, {x + side * len / 3, y}, 2, Tone::Frame, Layer::Far));
    } else {
        for (double side : {-1.0, 1.0}) {
            b.shapes.push_back(circle({x + side * gap / 2, y}, 2.5, Tone::Iron, Layer::Near));
            b.shapes.push_back(capsule({x + side * gap / 2, 1}, {x + side * gap / 2, y}, 2, Tone::Frame, Layer::Far));
        }
    }
    b.parts = {{"bar", {x, y}}, {"grip", {x, y}}};
    return b;
}

// An upright surface (a wall, a door frame's post) whose face is at x.
Built upright(const EquipmentItem& item, const Hold&, View) {
    const double x = p(item, "x"), h = p(item, "height");
    Built b;
    b.shapes.push_back(box({x + 4, h / 2}, {0, 1}, h, 8, Tone::Frame, Layer::Far));
    b.parts = {{"surface", {x, p(item, "y")}}, {"top", {x, h}}};
    return b;
}

}  // namespace

const std::vector<EquipmentKind>& equipmentKinds() {
    using P = std::vector<std::pair<const char*, double>>;
    const P benchP{{"x", 0}, {"height", 45}, {"length", 120}, {"thickness", 8}, {"angle", 0}, {"seat", 40}, {"end-on", 1}};
    const P seatP{{"x", 0}, {"height", 48}, {"depth", 40}, {"thickness", 7}, {"back", 0}, {"back-angle", 10}};
    const P slabP{{"x", 0}, {"y", 20}, {"length", 30}, {"thickness", 8}, {"angle", 0}};
    static const std::vector<EquipmentKind> kinds{
        {"bench", Mount::Fixed, benchP, {"top", "left-end", "right-end", "seat"}, bench},
        {"machine-seat", Mount::Fixed, seatP, {"seat", "back"}, seat},
        {"chair", Mount::Fixed, {{"x", 0}, {"height", 45}, {"depth", 42}, {"thickness", 4}, {"back", 45}, {"back-angle", 8}},
         {"seat", "back"}, seat},
        {"pad", Mount::Fixed, slabP, {"surface", "top"}, [](const EquipmentItem& i, const Hold&, View) { return slabAt(i, Tone::Pad); }},
        {"foot-platform", Mount::Fixed, {{"x", 0}, {"y", 10}, {"length", 45}, {"thickness", 4}, {"angle", 0}}, {"surface", "top"},
         [](const EquipmentItem& i, const Hold&, View) { return slabAt(i, Tone::Iron); }},
        {"mat", Mount::Fixed, {{"x", 0}, {"y", 1.5}, {"length", 180}, {"thickness", 1.5}, {"angle", 0}}, {"surface", "top"},
         [](const EquipmentItem& i, const Hold&, View) { return slabAt(i, Tone::Pad); }},
        {"ball", Mount::Fixed, {{"x", 0}, {"size", 65}}, {"top", "centre"}, ball},
        {"rolling-ball", Mount::Held, {{"size", 55}}, {"top", "centre"}, ball},
        {"barbell", Mount::Held, {{"plate", 45}, {"length", 200}}, {"grip"}, bar},
        {"ez-bar", Mount::Held, {{"plate", 30}, {"length", 125}}, {"grip"}, bar},
        {"dumbbells", Mount::Held, {{"plate", 16}, {"neutral", 0}}, {"grip"}, dumbbell},
        {"plate", Mount::Held, {{"size", 30}, {"edge", 0}}, {"grip", "centre"}, weightPlate},
        {"towel", Mount::Held, {{"length", 22}}, {"top"}, towel},
        {"water-bottle", Mount::Held, {{"size", 22}}, {"grip"}, bottle},
        {"neck-harness", Mount::Held, {{"chain", 35}, {"plate", 25}}, {"strap"}, harness},
        {"weight-belt", Mount::Held, {{"chain", 30}, {"plate", 25}, {"width", 22}}, {"strap"}, belt},
        {"wrist-roller", Mount::Held, {{"chain", 45}, {"plate", 20}, {"width", 5}}, {"strap"}, belt},
        {"cable", Mount::Held, {{"x", 0}, {"pulley", 30}}, {"pulley", "end"}, cable},
        {"lever", Mount::Held, {{"x", 0}, {"y", 100}, {"pad", 14}, {"thickness", 6}}, {"pad", "pivot"}, lever},
        {"handle", Mount::Fixed, {{"x", 0}, {"y", 60}}, {"grip"}, handle},
        {"pull-up-bar", Mount::Fixed, {{"x", 0}, {"y", 230}, {"length", 110}}, {"bar", "grip"}, fixedBar},
        {"parallel-bars", Mount::Fixed, {{"x", 0}, {"y", 120}, {"length", 110}, {"width", 55}}, {"bar", "grip"}, parallelBars},
        {"wall", Mount::Fixed, {{"x", 0}, {"y", 120}, {"height", 240}}, {"surface", "top"}, upright},
        {"door-frame", Mount::Fixed, {{"x", 0}, {"y", 120}, {"height", 205}}, {"surface", "top"}, upright},
    };
    return kinds;
}

const EquipmentKind* kindNamed(const std::string& name) {
    for (const EquipmentKind& kind : equipmentKinds())
        if (name == kind.name) return &kind;
    return nullptr;
}

const std::vector<std::string>& cableAttachments() {
    static const std::vector<std::string> names{"handle", "rope", "strap", "harness", "none"};
    return names;
}

}  // namespace bodyguide::figures
