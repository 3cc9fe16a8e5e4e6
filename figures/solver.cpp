#include "figures/solver.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "figures/equipment.h"

namespace bodyguide::figures {

double length(Vec v) { return std::hypot(v.x, v.y); }

void Bounds::add(Vec p, double r) {
    left = std::min(left, p.x - r), right = std::max(right, p.x + r);
    bottom = std::min(bottom, p.y - r), top = std::max(top, p.y + r);
}

void Bounds::add(const Shape& s) {
    switch (s.form) {
        case Shape::Form::Capsule: add(s.a, s.ra), add(s.b, s.rb); break;
        case Shape::Form::Circle: add(s.a, s.ra); break;
        case Shape::Form::Ring: add(s.a, s.ra + s.rb / 2); break;
        case Shape::Form::Box: add(s.a), add(s.b), add(s.c), add(s.d); break;
    }
}

namespace {

constexpr double degree = M_PI / 180;
constexpr double tolerance = 1;  // a contact is met within one figure unit

// Body directions are angles from straight up, turning toward +x (the way a side-view figure faces).
Vec dir(double theta) { return {std::sin(theta * degree), std::cos(theta * degree)}; }
double heading(Vec v) { return std::atan2(v.x, v.y) / degree; }
double wrap(double a) {
    while (a > 180) a -= 360;
    while (a <= -180) a += 360;
    return a;
}
std::string fmt(double v) {
    std::ostringstream out;
    out << std::round(v * 10) / 10;
    return out.str();
}

const std::array<const char*, 2> sides{"left", "right"};
std::string sided(const char* side, const char* joint) { return std::string(side) + "-" + joint; }

// One arm or leg: its joints, lengths and the way it bends (see below).
struct Limb {
    bool arm;
    const char* side;
    double sigma;  // +1 where a positive angle turns the limb toward +x
    double beta;   // the lower segment turns by -beta * flexion from the upper one
    double upperScale = 1;  // a thigh seen end on (seated, from the front) is short
    std::string upperJoint() const { return sided(side, arm ? "shoulder" : "hip"); }
    std::string lowerJoint() const { return sided(side, arm ? "elbow" : "knee"); }
    double upperLength() const { return (arm ? segment::upperArm : segment::thigh) * upperScale; }
    double lowerLength() const { return arm ? segment::forearm + segment::hand / 2 : segment::shank; }
};

struct Body {
    View view;
    double thighScale = 1;
    std::set<std::string> mirroredElbows;
    std::map<std::string, std::string> angleFields;  // where each joint's angle came from  // front-view arms whose elbow shows bent the other way
    double lean = 0;
    std::map<std::string, double> angles;
    std::map<std::string, Vec> points;
    std::map<std::string, double> headings;  // of each segment, by its lower joint's name
};

std::vector<Limb> limbsOf(const Body& b) {
    std::vector<Limb> limbs;
    for (int s = 0; s < 2; ++s) {
        const double sigma = b.view == View::Side ? 1 : (s == 0 ? 1 : -1);
        // Seen from the feet the raised legs point up, so abduction turns them the other way round.
        const double legSigma = b.view == View::End ? -sigma : sigma;
        limbs.push_back({true, sides[s], sigma, sigma, 1});
        limbs.push_back({false, sides[s], legSigma, -legSigma, b.thighScale});
    }
    return limbs;
}

double trunkHeading(const Body& b) { return b.lean + b.angles.at("trunk"); }
double headHeading(const Body& b) { return trunkHeading(b) + b.angles.at("neck"); }

Vec lateral(double theta) { return dir(theta + 90); }  // toward the figure's left (front view)

void placeLimb(Body& b, const Limb& limb, Vec root, double ref) {
    const double thetaU = ref + 180 - limb.sigma * b.angles.at(limb.upperJoint());
    const double beta = b.mirroredElbows.count(limb.side) && limb.arm ? -limb.beta : limb.beta;
    const double thetaL = thetaU - beta * b.angles.at(limb.lowerJoint());
    const std::string s = limb.side;
    const Vec mid = root + dir(thetaU) * limb.upperLength();
    b.headings[s + (limb.arm ? "-upper-arm" : "-thigh")] = thetaU;
    b.headings[s + (limb.arm ? "-forearm" : "-shank")] = thetaL;
    if (limb.arm) {
        const Vec wrist = mid + dir(thetaL) * segment::forearm;
        const double thetaH = thetaL - limb.beta * b.angles.at(sided(limb.side, "wrist"));
        b.points[s + "-elbow"] = mid, b.points[s + "-wrist"] = wrist;
        b.points[s + "-hand"] = wrist + dir(thetaH) * (segment::hand / 2);
        b.points[s + "-fingers"] = wrist + dir(thetaH) * segment::hand;
        return;
    }
    const Vec ankle = mid + dir(thetaL) * segment::shank;
    b.points[s + "-knee"] = mid, b.points[s + "-ankle"] = ankle;
    const double footR = width::foot / 2;
    if (b.view == View::Side) {
        const double thetaF = thetaL - 90 - b.angles.at(sided(limb.side, "ankle"));
        const Vec u = dir(thetaF), n = dir(thetaF + 90);
        b.points[s + "-heel"] = ankle - u * (segment::foot * 0.25) + n * (segment::ankleHeight - footR);
        b.points[s + "-toe"] = ankle + u * (segment::foot * 0.75 - footR) + n * (segment::ankleHeight - footR);
    } else {
        const Vec sole = ankle + dir(thetaL) * (segment::ankleHeight - footR);
        const Vec out = lateral(thetaL) * (limb.sigma * 3);
        b.points[s + "-heel"] = sole - out * 0.3, b.points[s + "-toe"] = sole + out;
    }
}

// The drawn torso's half width at the hips and at the shoulders.
double torsoHipRadius(View view) {
    return view == View::Side ? width::chestDepth * 0.45 : segment::hipWidth / 2 + width::thigh / 3;
}
double torsoTopRadius(View view) { return (view == View::Side ? width::chestDepth : width::shoulders + segment::shoulderWidth * 0.55) / 2; }

// Seen from the feet: the trunk end on behind the pelvis, the head behind the chest, the arms by
// the sides on the floor (abduction lays them out along it), the legs raised from the hips.
// Heights are above the back's lowest point, which lies `endOnDepth` below the pelvis: seen end
// on, the pelvis is as deep as the side view draws it.
const double endOnDepth = torsoHipRadius(View::Side);
void buildEndOn(Body& b, Vec pelvis) {
    const Vec floor = pelvis - Vec{0, endOnDepth};
    b.points.clear();
    b.points["pelvis"] = pelvis;
    b.points["shoulders"] = floor + Vec{0, width::chestDepth / 2};
    b.points["head"] = floor + Vec{0, segment::headRadius};
    b.headings["trunk"] = b.headings["neck"] = 0;
    for (const Limb& limb : limbsOf(b)) {
        const double out = limb.arm ? limb.sigma : -limb.sigma;  // toward the limb's own side
        if (!limb.arm) {
            const Vec root = pelvis + Vec{out * segment::hipWidth / 2, 0};
            b.points[limb.upperJoint()] = root;
            placeLimb(b, limb, root, 180);
            continue;
        }
        const std::string s = limb.side;
        const double spread = std::sin(b.angles.at(limb.upperJoint()) * degree);
        const Vec root = floor + Vec{out * (torsoTopRadius(View::Front) + width::upperArm / 2), width::upperArm / 2};
        const Vec along{out * spread, 0};
        b.points[s + "-shoulder"] = root;
        b.points[s + "-elbow"] = root + along * segment::upperArm;
        b.points[s + "-wrist"] = b.points[s + "-elbow"] + along * segment::forearm;
        b.points[s + "-hand"] = b.points[s + "-wrist"] + along * (segment::hand / 2);
        b.points[s + "-fingers"] = b.points[s + "-wrist"] + along * segment::hand;
        b.headings[s + "-upper-arm"] = b.headings[s + "-forearm"] = out * 90;
    }
}

// Places the whole body from its angles with the pelvis at `pelvis`.
void build(Body& b, Vec pelvis) {
    if (b.view == View::End) return buildEndOn(b, pelvis);
    const double trunk = trunkHeading(b);
    b.points.clear();
    b.points["pelvis"] = pelvis;
    const Vec shoulders = pelvis + dir(trunk) * segment::trunk;
    b.points["shoulders"] = shoulders;
    b.points["head"] = shoulders + dir(headHeading(b)) * segment::neck;
    b.headings["trunk"] = trunk, b.headings["neck"] = headHeading(b);
    // The shoulder girdle turns each arm's root about the base of the neck: up toward the ears as
    // it rises, in toward the neck from the front.
    const double girdle = b.angles.at("girdle") * degree, clavicle = segment::shoulderWidth / 2;
    for (const Limb& limb : limbsOf(b)) {
        Vec root = limb.arm ? shoulders + dir(trunk) * (clavicle * std::sin(girdle)) : pelvis;
        if (b.view == View::Front)
            root = root + lateral(limb.arm ? trunk : b.lean) *
                              (limb.sigma * (limb.arm ? clavicle * std::cos(girdle) : segment::hipWidth / 2));
        b.points[limb.upperJoint()] = root;
        placeLimb(b, limb, root, limb.arm ? trunk : b.lean);
    }
}


// A body point that contacts and held equipment name: where it is, which way is away from the
// body there, and how far the body's surface lies beyond it.
struct Spot {
    Vec at, outward{0, 1};
    double clearance = 0;
};

const std::vector<std::string>& pointNames() {
    static const std::vector<std::string> names{
        "feet", "left-foot", "right-foot", "hands", "left-hand", "right-hand", "seat", "back", "upper-back", "front",
        "chest", "side", "upper-side", "knees", "shins", "toes", "head", "forehead", "back-of-head", "head-side", "thighs", "left-thigh", "right-thigh", "shoulders", "left-shoulder", "right-shoulder"};
    return names;
}

Spot spotOf(const Body& b, const std::string& name) {
    const double trunk = trunkHeading(b), head = headHeading(b), r = segment::headRadius;
    const Vec pelvis = b.points.at("pelvis"), shoulders = b.points.at("shoulders"), centre = b.points.at("head");
    const Vec mid = pelvis + dir(trunk) * (segment::trunk * 0.5);
    const bool side = b.view == View::Side;
    const Vec front = dir(trunk + 90), back = dir(trunk - 90);
    if (b.view == View::End && (name == "back" || name == "upper-back")) return {pelvis - Vec{0, endOnDepth}, {0, -1}, 0};
    // A sole rests on its lowest point: the whole sole when flat, the toes when up on them.
    auto sole = [&](const char* s) {
        const Vec heel = b.points.at(sided(s, "heel")), toe = b.points.at(sided(s, "toe"));
        return Spot{{(heel.x + toe.x) / 2, std::min(heel.y, toe.y) - width::foot / 2}, {0, -1}, 0};
    };
    if (name == "feet") {
        Spot l = sole("left"), rr = sole("right");
        // From the front the figure stands between its feet, or on the lower one when the other is lifted.
        if (!side && std::abs(l.at.y - rr.at.y) < tolerance) return {(l.at + rr.at) * 0.5, {0, -1}, 0};
        return l.at.y <= rr.at.y ? l : rr;
    }
    if (name == "left-foot" || name == "right-foot") return sole(name == "left-foot" ? "left" : "right");
    if (name == "toes") return {(side ? b.points.at("left-toe") : (b.points.at("left-toe") + b.points.at("right-toe")) * 0.5) - Vec{0, width::foot * 0.4}, {0, -1}, 0};  // the tips, on a step's edge
    if (name == "hands") return {side ? b.points.at("left-hand") : (b.points.at("left-hand") + b.points.at("right-hand")) * 0.5, {0, 1}, 0};
    if (name == "left-hand" || name == "right-hand") return {b.points.at(name), {0, 1}, 0};
    if (name == "seat") return {pelvis + Vec{0, -torsoHipRadius(b.view)}, dir(b.lean + 180), 0};  // the hip disc rests on its lowest point
    if (name == "back") return {mid + (side ? back * (width::chestDepth / 2) : Vec{}), back, 0};
    if (name == "upper-back") return {shoulders - dir(trunk) * 6 + back * (width::chestDepth / 2), back, 0};
    if (name == "front") return {mid + front * (width::chestDepth / 2), front, 0};
    if (name == "chest") return {shoulders - dir(trunk) * 9 + front * (width::chestDepth / 2), front, 0};
    const double hipR = torsoHipRadius(b.view), topR = torsoTopRadius(b.view);
    if (name == "side") return {mid + dir(trunk - 90) * ((hipR + topR) / 2), dir(trunk - 90), 0};
    if (name == "upper-side") return {shoulders - dir(trunk) * (topR * 0.8) + dir(trunk - 90) * topR, dir(trunk - 90), 0};
    if (name == "knees") {  // the lower knee
        const std::string s = b.points.at("left-knee").y <= b.points.at("right-knee").y ? "left" : "right";
        const double shank = b.headings.at(s + "-shank");
        return {b.points.at(s + "-knee") + dir(shank) * 3, dir(shank - 90), width::thigh / 2};
    }
    if (name == "shins") {
        const Vec k = b.points.at("left-knee"), a = b.points.at("left-ankle");
        const Vec n = dir(b.headings.at("left-shank") - 90);
        return {(k + a) * 0.5 + n * (width::shank / 2), n, 0};
    }
    if (name == "head") return {centre, dir(head), 0};
    if (name == "shoulders" || name == "left-shoulder" || name == "right-shoulder") {
        // Their tops, where a machine's shoulder pads rest; they rise with the girdle. From the
        // side "shoulders" is the near one, from the front the middle of the two.
        const Vec l = b.points.at("left-shoulder"), rs = b.points.at("right-shoulder");
        const Vec root = name == "left-shoulder" ? l : name == "right-shoulder" ? rs : side ? l : (l + rs) * 0.5;
        return {root + dir(trunk) * (width::upperArm / 2), dir(trunk), 0};
    }
    if (name == "forehead") return {centre + dir(head + (side ? 70 : 0)) * r, dir(head + (side ? 70 : 0)), 0};
    if (name == "back-of-head") return {centre + dir(head - (side ? 105 : 0)) * r, dir(head - (side ? 105 : 0)), 0};
    if (name == "head-side") return {centre + dir(head + (side ? 0 : 90)) * r, dir(head + (side ? 0 : 90)), 0};
    const std::string s = name == "right-thigh" ? "right" : "left";
    const double t = b.headings.at(s + "-thigh");
    const Vec up = dir(t - 90 * (side ? 1 : 0));
    return {b.points.at(s + "-hip") + dir(t) * (segment::thigh * 0.6) + up * (side ? width::thigh / 2 : 0), up, 0};
}

// Whether a contact's body point is the posture's support or a more exact point of it.
bool restsOn(const std::string& part, const std::string& support) {
    return part == support || (support == "back" && part == "upper-back") || (support == "front" && part == "chest") ||
           (support == "side" && part == "upper-side") ||
           (support == "feet" && part == "toes");
}

// Two-bone inverse kinematics: bends `limb` so its end reaches `target`.
void reach(Body& b, const Limb& limb, Vec target, const std::string& field, const std::string& what) {
    const Vec root = b.points.at(limb.upperJoint());
    const double l1 = limb.upperLength(), l2 = limb.lowerLength();
    const double d = length(target - root);
    if (d > l1 + l2 + tolerance)
        throw FigureError(field, what + " cannot be reached: " + fmt(d - l1 - l2) + " cm beyond the " + (limb.arm ? "arm" : "leg"));
    if (d < std::abs(l1 - l2) - tolerance)
        throw FigureError(field, what + " is too close to the " + std::string(limb.arm ? "shoulder" : "hip") + " to reach");
    const double dc = std::clamp(d, std::abs(l1 - l2) + 1e-6, l1 + l2 - 1e-6);
    const double alpha = std::acos(std::clamp((l1 * l1 + dc * dc - l2 * l2) / (2 * l1 * dc), -1.0, 1.0)) / degree;
    const double inner = std::acos(std::clamp((l1 * l1 + l2 * l2 - dc * dc) / (2 * l1 * l2), -1.0, 1.0)) / degree;
    const double ref = limb.arm ? trunkHeading(b) : b.lean;
    // An angle turned into the stretch of the circle around the joint's own range.
    const JointRange& range = rangeOf(limb.arm ? Joint::Shoulder : Joint::Hip, b.view);
    auto upperFor = [&](double beta) {
        double a = wrap(limb.sigma * (ref + 180 - (heading(target - root) + beta * alpha)));
        const double middle = (range.min + range.max) / 2;
        if (a < middle - 180) a += 360;
        if (a >= middle + 180) a -= 360;
        return a;
    };
    double upper = upperFor(limb.beta);
    // From the front an arm's bend may show either way; take the one that abducts within the
    // shoulder's range where it can (the other where the hand reaches across the chest).
    if (b.view == View::Front && limb.arm && (upper < -0.5 || !range.contains(upper))) {
        upper = upperFor(-limb.beta);
        b.angles[sided(limb.side, "elbow")] = 0;  // placed below with the flexion mirrored
        b.mirroredElbows.insert(limb.side);
    }
    b.angles[limb.upperJoint()] = upper;
    b.angles[limb.lowerJoint()] = 180 - inner;
}

struct EquipmentState {
    const EquipmentItem* item;
    const EquipmentKind* kind;
    Built built;
    bool placed = false;
};

struct Solver {
    Solver(FigureRecord& r, const PostureInfo& p) : record(r), posture(p) {}
    FigureRecord& record;
    const PostureInfo& posture;
    std::map<std::string, EquipmentState> equipment;  // by name
    std::vector<std::string> order;
    std::map<std::string, std::string> angleFields;   // where each joint's angle came from
    std::vector<Reach> reaches;

    // A contact's target: "floor", an equipment part ("bench.top") or a body point ("thighs").
    std::optional<Vec> target(const Body& b, const Contact& c, bool* floor) {
        *floor = c.on == "floor";
        if (*floor) return Vec{0, 0};
        const auto dot = c.on.find('.');
        if (dot == std::string::npos) {
            if (std::find(pointNames().begin(), pointNames().end(), c.on) == pointNames().end())
                throw FigureError(c.field + "/on", "\"" + c.on + "\" names no equipment part (item.part), \"floor\" or body point");
            return spotOf(b, c.on).at;
        }
        const std::string name = c.on.substr(0, dot), part = c.on.substr(dot + 1);
        auto it = equipment.find(name);
        if (it == equipment.end()) throw FigureError(c.field + "/on", "no equipment is named \"" + name + "\"");
        const auto& parts = it->second.kind->parts;
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) {
            std::string list;
            for (const char* p : parts) list += std::string(list.empty() ? "" : ", ") + p;
            throw FigureError(c.field + "/on", "a " + it->second.item->kind + " has no part \"" + part + "\" (it has " + list + ")");
        }
        if (!it->second.placed) return std::nullopt;  // held, not placed yet
        return it->second.built.parts.at(part);
    }

    Hold holdFor(const Body& b, const EquipmentItem& item, const std::string& at) {
        Hold hold;
        const Spot spot = spotOf(b, at);
        hold.at = spot.at, hold.outward = spot.outward, hold.other = b.points.at("shoulders");
        if (at == "hands") {
            hold.at = b.points.at("left-hand"), hold.other = b.points.at("right-hand"), hold.bothHands = true;
        }
        const std::string hand = at == "right-hand" ? "right" : "left";
        hold.along = b.points.at(hand + "-fingers") - b.points.at(hand + "-wrist");
        if (item.kind == "cable") {
            const Vec wheel{item.numbers.at("x"), item.numbers.at("pulley")};
            if (at == "head") {
                const Vec centre = b.points.at("head");
                const Vec towards = wheel - centre;
                hold.at = centre + towards * (segment::headRadius / std::max(length(towards), 1e-6));
                hold.other = centre;
            }
        }
        return hold;
    }

    void place(const Body& b, EquipmentState& e) {
        const EquipmentItem& item = *e.item;
        const Hold hold = item.held.empty() ? Hold{} : holdFor(b, item, item.held);
        e.built = e.kind->build(item, hold, record.view);
        if (item.kind == "dumbbells" && item.held == "hands") {
            Hold second = hold;
            second.at = b.points.at("right-hand");
            second.along = b.points.at("right-fingers") - b.points.at("right-wrist");
            Built other = e.kind->build(item, second, record.view);
            for (Shape& s : other.shapes) s.layer = record.view == View::Side ? Layer::Far : s.layer;
            e.built.shapes.insert(e.built.shapes.begin(), other.shapes.begin(), other.shapes.end());
        }
        e.placed = true;
    }

    // What the view from the feet can show: a figure on its back, straight limbs, nothing reached for.
    void checkEndOn(const Body& b, const Moment& m, const std::string& at) {
        if (posture.name != std::string("lying-back")) throw FigureError("/view", "the end view shows a figure lying on its back");
        for (const char* joint : {"left-elbow", "right-elbow", "left-knee", "right-knee"})
            if (std::abs(b.angles.at(joint)) > 0.5)
                throw FigureError(angleFields.at(joint), "the end view draws the arms and legs straight");
        std::vector<Contact> contacts = record.contacts;
        contacts.insert(contacts.end(), m.contacts.begin(), m.contacts.end());
        for (const Contact& c : contacts)
            if (!restsOn(c.part, posture.support))
                throw FigureError(c.field + "/part", "in the end view only the back rests on something (" + at + ")");
    }

    bool heldByHands(const EquipmentItem& item) const { return item.held.find("hand") != std::string::npos; }

    Body solveMoment(const Moment& m, const std::string& at) {
        Body b;
        b.view = record.view;
        b.lean = posture.lean + m.lean;
        const bool front = record.view != View::Side;
        if (record.view == View::Front && posture.frontThigh > 0) b.thighScale = posture.frontThigh;
        for (const JointInfo& j : joints()) {
            if (j.paired)
                for (const char* s : sides) b.angles[sided(s, j.name)] = 0, angleFields[sided(s, j.name)] = "/posture";
            else
                b.angles[j.name] = 0, angleFields[j.name] = "/posture";
        }
        auto set = [&](const std::string& name, double value, const std::string& field) {
            auto joint = jointNamed(name);
            const bool paired = joint && info(*joint).paired;
            for (const char* s : sides) {
                const std::string key = paired ? sided(s, name.c_str()) : name;
                if (b.angles.count(key)) b.angles[key] = value, angleFields[key] = field;
            }
            if (!joint) b.angles[name] = value, angleFields[name] = field;  // side-prefixed
        };
        if (!front)  // the posture's bends are in the side view's plane; from the front they foreshorten
            for (const auto& [name, value] : posture.angles) set(name, value, "/posture");
        for (const auto& [name, value] : m.angles) set(name, value, at + "/angles/" + name);
        if (record.view == View::End) checkEndOn(b, m, at);
        build(b, {0, 0});

        std::vector<Contact> contacts = record.contacts;
        contacts.insert(contacts.end(), m.contacts.begin(), m.contacts.end());
        // The support: the posture's resting point on its surface moves the whole body.
        const Contact* support = nullptr;
        for (const Contact& c : contacts)
            if (restsOn(c.part, posture.support)) support = &c;
        Contact floorSupport{posture.support, "floor", "/posture"};
        if (!support) {
            const std::string s = posture.support;
            if (s != "feet" && s != "knees" && s != "seat" && s != "back" && s != "front" && s != "side")
                throw FigureError("/contacts", std::string("a ") + posture.name + " figure needs a contact for its " + s);
            support = &floorSupport;
        }
        for (const Contact& c : contacts) {
            const bool limb = c.part.find("hand") != std::string::npos || c.part.find("foot") != std::string::npos || c.part == "feet";
            if (&c != support && !limb)
                throw FigureError(c.field + "/part", "\"" + c.part + "\" is neither what a " + posture.name + " figure rests on (" +
                                                         posture.support + ") nor a hand or a foot");
        }
        for (auto& [name, e] : equipment) e.placed = e.item->held.empty();
        for (auto& [name, e] : equipment)
            if (e.placed) place(b, e);
        bool floor = false;
        const std::optional<Vec> supportAt = target(b, *support, &floor);
        if (!supportAt) throw FigureError(support->field + "/on", "the posture cannot rest on a held item");
        // Feet the figure stands on are flat unless the moment gives the ankle (a calf raise).
        if (record.view == View::Side && (support->part == "feet" || support->part.find("foot") != std::string::npos))
            for (const char* side : sides) {
                const std::string ankle = sided(side, "ankle");
                if (m.angles.count("ankle") || m.angles.count(ankle)) continue;
                b.angles[ankle] = wrap(b.headings.at(std::string(side) + "-shank") - 180);
                angleFields[ankle] = at + "/angles";
            }
        build(b, b.points.at("pelvis"));
        const Spot spot = spotOf(b, support->part);
        build(b, b.points.at("pelvis") + (*supportAt + Vec{0, spot.clearance} - spot.at));

        // Legs, then what is held by the head or body, then arms, then what the hands hold.
        auto reachAll = [&](bool arms) {
            for (const Contact& c : contacts) {
                if (&c == support) continue;
                const bool isArm = c.part.find("hand") != std::string::npos;
                const bool isLeg = c.part.find("foot") != std::string::npos || c.part == "feet";
                if (!isArm && !isLeg) continue;
                if (isArm != arms) continue;
                bool onFloor = false;
                std::optional<Vec> t = target(b, c, &onFloor);
                if (!t) throw FigureError(c.field + "/on", "\"" + c.on + "\" is held by the hands; the hands cannot reach for it");
                for (const Limb& limb : limbsOf(b)) {
                    if (limb.arm != arms) continue;
                    const std::string one = std::string(limb.side) + (arms ? "-hand" : "-foot");
                    if (c.part != one && c.part != (arms ? "hands" : "feet")) continue;
                    Vec goal = *t;
                    if (record.view == View::Front && (c.part == "hands" || c.part == "feet") && !onFloor)
                        goal.x += limb.sigma * (arms ? segment::shoulderWidth : segment::hipWidth) / 2;
                    // Hands on the floor: under the shoulders, the fingertips on it.
                    if (arms && onFloor) goal = {b.points.at(limb.upperJoint()).x, segment::hand / 2 + width::hand / 2};
                    if (!arms) {
                        if (onFloor) {
                            goal = b.points.at(sided(limb.side, "knee"));
                            if (record.view == View::Side) goal.x = std::max(goal.x, b.points.at("pelvis").x + 8);
                            goal.y = 0;
                        }
                        goal.y += segment::ankleHeight;
                    }
                    reach(b, limb, goal, c.field, "\"" + c.on + "\"");
                    angleFields[limb.upperJoint()] = angleFields[limb.lowerJoint()] = c.field;
                    if (!arms && record.view == View::Side) {
                        b.angles[sided(limb.side, "ankle")] = 0;
                        build(b, b.points.at("pelvis"));
                        b.angles[sided(limb.side, "ankle")] = wrap(b.headings.at(std::string(limb.side) + "-shank") - 180);
                        angleFields[sided(limb.side, "ankle")] = c.field;
                    }
                    build(b, b.points.at("pelvis"));
                    const Vec end = arms ? b.points.at(one) : b.points.at(sided(limb.side, "ankle"));
                    reaches.push_back({c.field, "\"" + c.part + "\" on \"" + c.on + "\"", length(end - goal)});
                }
            }
        };
        reachAll(false);
        for (auto& [name, e] : equipment)
            if (!e.placed && !heldByHands(*e.item)) place(b, e);
        reachAll(true);
        for (auto& [name, e] : equipment)
            if (!e.placed) place(b, e);
        b.angleFields = angleFields;
        return b;
    }
};

// The drawn body, far side first; the worked muscle as a shape inside its segment.
struct MuscleInfo {
    const char* name;
    const char* segment;  // "trunk", "neck", "upper-arm", "forearm", "thigh", "shank"
    double from, to, offset;
};

const std::vector<MuscleInfo>& muscleTable() {
    static const std::vector<MuscleInfo> table{
        {"chest", "trunk", 0.62, 0.9, 1},       {"abdominals", "trunk", 0.15, 0.55, 1}, {"back", "trunk", 0.4, 0.88, -1},
        {"lower-back", "trunk", 0.08, 0.45, -1}, {"traps", "trunk", 0.85, 1.0, -1},     {"shoulders", "upper-arm", -0.05, 0.3, 0},
        {"biceps", "upper-arm", 0.25, 0.85, 1},  {"triceps", "upper-arm", 0.2, 0.85, -1}, {"forearms", "forearm", 0.1, 0.65, 0},
        {"glutes", "trunk", -0.12, 0.12, -1},    {"quadriceps", "thigh", 0.15, 0.85, 1}, {"hamstrings", "thigh", 0.2, 0.85, -1},
        {"adductors", "thigh", 0.1, 0.6, 0},     {"calves", "shank", 0.1, 0.5, -1},     {"neck", "neck", 0.1, 0.85, 0},
        {"neck-front", "neck", 0.1, 0.85, 1},    {"neck-back", "neck", 0.1, 0.85, -1},  {"neck-side", "neck", 0.1, 0.85, 0},
    };
    return table;
}

Shape limbShape(Vec a, Vec b, double ra, double rb, Tone tone, Layer layer) {
    return {Shape::Form::Capsule, a, b, {}, {}, ra, rb, tone, layer};
}

void addMuscle(std::vector<Shape>& out, const Body& b, const MuscleInfo& m, const std::string& seg, Vec a, Vec z, double r,
               Layer layer, bool far) {
    if (m.segment != seg) return;
    const double theta = heading(z - a);
    const bool axial = seg == "trunk" || seg == "neck";
    const Vec anterior = b.view == View::Side ? dir(theta + (axial ? 90 : -90)) : Vec{};
    const Vec u = z - a;
    const double rr = r * (m.offset == 0 ? 0.62 : 0.5);
    const Vec shift = anterior * (m.offset * (r - rr) * 0.9);
    out.push_back(limbShape(a + u * m.from + shift, a + u * m.to + shift, rr, rr, far ? Tone::FarMuscle : Tone::Muscle, layer));
}

std::vector<Shape> drawBody(const Body& b, const std::string& muscle) {
    std::vector<Shape> out;
    const MuscleInfo* m = nullptr;
    for (const MuscleInfo& info : muscleTable())
        if (muscle == info.name) m = &info;
    const bool side = b.view == View::Side;
    auto limbs = [&](const char* s, bool far, bool arms) {
        const Layer layer = far ? Layer::Far : Layer::Near;
        const Tone tone = far ? Tone::FarBody : Tone::Body;
        const std::string p = s;
        auto seg = [&](const std::string& key, const char* from, const char* to, double ra, double rb) {
            const Vec a = b.points.at(p + from), z = b.points.at(p + to);
            out.push_back(limbShape(a, z, ra, rb, tone, layer));
            if (m) addMuscle(out, b, *m, key.substr(p.size() + 1), a, z, std::min(ra, rb), layer, far);
        };
        if (arms) {
            seg(p + "-upper-arm", "-shoulder", "-elbow", width::upperArm / 2, width::upperArm / 2 * 0.85);
            seg(p + "-forearm", "-elbow", "-wrist", width::forearm / 2 * 1.1, width::forearm / 2 * 0.8);
            out.push_back(limbShape(b.points.at(p + "-wrist"), b.points.at(p + "-fingers"), width::hand / 2, width::hand / 2 * 0.8, tone, layer));
        } else {
            seg(p + "-thigh", "-hip", "-knee", width::thigh / 2, width::thigh / 2 * 0.75);
            seg(p + "-shank", "-knee", "-ankle", width::shank / 2 * 1.1, width::shank / 2 * 0.7);
            out.push_back(limbShape(b.points.at(p + "-heel"), b.points.at(p + "-toe"), width::foot / 2, width::foot / 2 * 0.8, tone, layer));
        }
    };
    if (b.view == View::End) {  // far to near: the head, the trunk and arms, the pelvis, the raised legs
        const Vec pelvis = b.points.at("pelvis"), shoulders = b.points.at("shoulders");
        const double chestR = width::chestDepth / 2, chestHalf = torsoTopRadius(View::Front) - chestR;
        const double hipHalf = torsoHipRadius(View::Front) - endOnDepth;
        out.push_back({Shape::Form::Circle, b.points.at("head"), b.points.at("head"), {}, {}, segment::headRadius, 0, Tone::Body, Layer::Far});
        out.push_back(limbShape(shoulders - Vec{chestHalf, 0}, shoulders + Vec{chestHalf, 0}, chestR, chestR, Tone::Body, Layer::Middle));
        for (const char* s : sides) {
            const std::string p = s;
            out.push_back(limbShape(b.points.at(p + "-shoulder"), b.points.at(p + "-elbow"), width::upperArm / 2, width::upperArm / 2, Tone::Body, Layer::Middle));
            out.push_back(limbShape(b.points.at(p + "-elbow"), b.points.at(p + "-fingers"), width::forearm / 2, width::hand / 2, Tone::Body, Layer::Middle));
        }
        out.push_back(limbShape(pelvis - Vec{hipHalf, 0}, pelvis + Vec{hipHalf, 0}, endOnDepth, endOnDepth, Tone::Body, Layer::Middle));
        limbs("left", false, false), limbs("right", false, false);
        return out;
    }
    if (side) {
        limbs("right", true, false), limbs("right", true, true);
    } else {
        limbs("left", false, false), limbs("right", false, false);
    }
    const Vec pelvis = b.points.at("pelvis"), shoulders = b.points.at("shoulders");
    const double torsoHip = torsoHipRadius(b.view), torsoTop = torsoTopRadius(b.view);
    out.push_back(limbShape(b.points.at("head"), shoulders, width::neck / 2, width::neck / 2, Tone::Body, Layer::Middle));
    if (m) addMuscle(out, b, *m, "neck", shoulders, b.points.at("head"), width::neck / 2 * 1.2, Layer::Middle, false);
    const Vec up = dir(b.headings.at("trunk"));
    if (side) {
        out.push_back(limbShape(pelvis, shoulders - up * (torsoTop * 0.5), torsoHip, torsoTop, Tone::Body, Layer::Middle));
    } else {
        // From the front: a torso narrowing from the shoulders to the waist, rounded by a band
        // across the shoulders and one across the hips.
        const Vec across = dir(b.headings.at("trunk") + 90);
        const double shoulderR = width::upperArm * 0.6;
        const Vec waist = pelvis + up * (segment::trunk * 0.35);
        const Vec ls = b.points.at("left-shoulder"), rs = b.points.at("right-shoulder");
        const double waistHalf = segment::hipWidth / 2;
        const Vec lift = up * (shoulderR * 0.5);  // the shoulders' corners follow the arms' roots as the girdle rises
        out.push_back({Shape::Form::Box, ls - lift, rs - lift, waist - across * waistHalf,
                       waist + across * waistHalf, 0, 0, Tone::Body, Layer::Middle});
        out.push_back(limbShape(pelvis, waist, torsoHip, torsoHip - 1, Tone::Body, Layer::Middle));
        out.push_back(limbShape(ls, rs, shoulderR, shoulderR, Tone::Body, Layer::Middle));
    }
    const bool trapsFromFront = !side && m && std::string(m->name) == "traps";
    if (m && !trapsFromFront) addMuscle(out, b, *m, "trunk", pelvis, shoulders - up * (torsoTop * 0.3), std::min(torsoHip, torsoTop), Layer::Middle, false);
    if (trapsFromFront) {  // from the front the trapezius is the slope from the neck out to the shoulders
        const Vec ls = b.points.at("left-shoulder"), rs = b.points.at("right-shoulder");
        const double r = width::upperArm * 0.6 * 0.6;
        out.push_back(limbShape(ls + (rs - ls) * 0.15, rs + (ls - rs) * 0.15, r, r, Tone::Muscle, Layer::Middle));
    }
    out.push_back({Shape::Form::Circle, b.points.at("head"), b.points.at("head"), {}, {}, segment::headRadius, 0, Tone::Body, Layer::Middle});
    if (side) {
        limbs("left", false, false), limbs("left", false, true);
    } else {
        limbs("left", false, true), limbs("right", false, true);
    }
    return out;
}

Pose poseOf(const Body& b, const std::string& muscle) {
    Pose pose;
    pose.angleFields = b.angleFields;
    pose.body = drawBody(b, muscle);
    pose.points = b.points;
    pose.angles = b.angles;
    return pose;
}

// The path of the moving point: an arc about the joint it turns on when one stays put, else a
// straight stroke beside the movement.
std::vector<Vec> pathOf(const FigureRecord& r, const Pose& s, const Pose& e) {
    static const std::vector<std::string> movers{"left-hand", "right-hand", "head", "left-toe", "left-knee", "pelvis", "shoulders"};
    std::string moving = r.moving;
    if (moving.empty()) {
        double best = 0;
        for (const std::string& m : movers) {
            const double d = length(e.points.at(m) - s.points.at(m));
            if (d > best + 0.5) best = d, moving = m;
        }
    }
    const Vec a = s.points.at(moving), z = e.points.at(moving);
    static const std::vector<std::string> pivots{"left-elbow", "right-elbow", "left-shoulder", "right-shoulder", "shoulders",
                                                 "left-knee", "pelvis", "left-hip", "right-hip", "left-ankle"};
    const Vec* pivot = nullptr;
    double bestR = 1e9;
    for (const std::string& p : pivots) {
        if (!s.points.count(p) || p == moving) continue;
        const Vec ps = s.points.at(p), pe = e.points.at(p);
        const double ra = length(a - ps), rz = length(z - ps);
        if (length(pe - ps) < 1.5 && ra > 5 && std::abs(ra - rz) < 0.12 * ra && ra < bestR) bestR = ra, pivot = &s.points.at(p);
    }
    std::vector<Vec> path;
    if (pivot) {
        const double r = bestR + 8;
        const double t0 = heading(a - *pivot), t1 = t0 + wrap(heading(z - *pivot) - t0);
        for (int i = 0; i <= 16; ++i) path.push_back(*pivot + dir(t0 + (t1 - t0) * i / 16) * r);
    } else {
        const Vec u = z - a;
        const Vec n = Vec{-u.y, u.x} * (8 / std::max(length(u), 1e-6));
        path = {a + n + u * 0.1, z + n - u * 0.1};
    }
    return path;
}

// --- checks -----------------------------------------------------------------------------------

double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double pointSegment(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / std::max(ab.x * ab.x + ab.y * ab.y, 1e-9), 0.0, 1.0);
    return length(p - (a + ab * t));
}
bool inside(Vec p, const std::array<Vec, 4>& q) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const double c = cross(q[(i + 1) % 4] - q[i], p - q[i]);
        pos |= c > 0, neg |= c < 0;
    }
    return !(pos && neg);
}
bool crosses(Vec a, Vec b, Vec c, Vec d) {
    const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}
// How far a capsule's axis lies from a box: 0 when it enters it.
double axisToBox(const Shape& cap, const Shape& box) {
    const std::array<Vec, 4> q{box.a, box.b, box.c, box.d};
    if (inside(cap.a, q) || inside(cap.b, q)) return 0;
    double best = 1e9;
    for (int i = 0; i < 4; ++i) {
        if (crosses(cap.a, cap.b, q[i], q[(i + 1) % 4])) return 0;
        best = std::min({best, pointSegment(q[i], cap.a, cap.b), pointSegment(cap.a, q[i], q[(i + 1) % 4]),
                         pointSegment(cap.b, q[i], q[(i + 1) % 4])});
    }
    return best;
}

void poseProblems(const SolvedFigure& f, const Pose& pose, View view, const std::string& at, std::vector<FigureError>& out) {
    for (const auto& [name, value] : pose.angles) {
        const std::string base = name.rfind("left-", 0) == 0 ? name.substr(5) : name.rfind("right-", 0) == 0 ? name.substr(6) : name;
        const JointRange& range = rangeOf(*jointNamed(base), view);
        if (!range.contains(value))
            out.emplace_back(pose.angleFields.at(name), name + " at " + fmt(value) + " degrees lies outside its range " + fmt(range.min) +
                                                           " to " + fmt(range.max));
    }
    for (const Shape& s : pose.body) {
        const double low = s.form == Shape::Form::Capsule ? std::min(s.a.y - s.ra, s.b.y - s.rb) : s.a.y - s.ra;
        if (low < -tolerance) out.emplace_back(at, "the body goes " + fmt(-low) + " cm below the floor");
    }
    // The trunk, neck and head against the pads and benches they lie or sit on.
    for (const Shape& s : pose.body) {
        if (s.layer != Layer::Middle || s.tone != Tone::Body) continue;
        for (std::size_t i = 0; i < f.pads.size(); ++i) {
            const double r = s.form == Shape::Form::Capsule ? std::min(s.ra, s.rb) : s.ra;
            if (axisToBox(s, f.pads[i]) < r - 1.5) out.emplace_back(at, "the body passes through \"" + f.padItems[i] + "\"");
        }
    }
}

}  // namespace

const std::vector<PostureInfo>& postures() {
    static const std::vector<PostureInfo> table{
        {"standing", 0, {}, "feet"},
        {"seated", 0, {{"hip", 90}, {"knee", 90}}, "seat", 0.2},
        {"lying-back", -90, {}, "back"},
        {"face-down", 90, {}, "front"},
        {"side-lying", -90, {}, "side"},
        {"kneeling", 0, {{"knee", 95}, {"ankle", -50}}, "knees"},
        {"all-fours", 75, {{"hip", 75}, {"knee", 95}, {"ankle", -50}, {"shoulder", 75}}, "knees"},
        {"hanging", 0, {{"shoulder", 180}}, "hands"},
        {"leaning", 45, {}, "front"},
    };
    return table;
}

const PostureInfo* postureNamed(const std::string& name) {
    for (const PostureInfo& p : postures())
        if (name == p.name) return &p;
    return nullptr;
}

const std::vector<std::string>& bodyPoints() { return pointNames(); }

const std::vector<std::string>& jointPoints() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{"pelvis", "shoulders", "head"};
        for (const char* side : sides)
            for (const char* p : {"shoulder", "elbow", "wrist", "hand", "hip", "knee", "ankle", "heel", "toe"}) out.push_back(sided(side, p));
        return out;
    }();
    return names;
}

const std::vector<std::string>& muscles() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const MuscleInfo& m : muscleTable()) out.push_back(m.name);
        return out;
    }();
    return names;
}

void solve(FigureRecord& record) {
    const PostureInfo* posture = postureNamed(record.posture);
    if (!posture) throw FigureError("/posture", "unknown posture \"" + record.posture + "\"");
    Solver solver(record, *posture);
    for (const EquipmentItem& item : record.equipment)
        solver.equipment[item.name] = {&item, kindNamed(item.kind), {}, false};
    const Body start = solver.solveMoment(record.start, "/start");
    std::map<std::string, Built> startBuilt;
    for (auto& [name, e] : solver.equipment) startBuilt[name] = e.built;
    const Body end = solver.solveMoment(record.end, "/end");

    SolvedFigure& out = record.solved;
    out = {};
    out.start = poseOf(start, record.muscle), out.end = poseOf(end, record.muscle);
    std::vector<Shape> pads;
    std::vector<std::string> padFields;
    for (auto& [name, e] : solver.equipment) {
        if (e.item->held.empty()) {
            out.fixed.insert(out.fixed.end(), e.built.shapes.begin(), e.built.shapes.end());
            for (const Shape& s : e.built.shapes)
                if (s.tone == Tone::Pad && s.form == Shape::Form::Box) pads.push_back(s), padFields.push_back(name);
        } else {
            out.start.equipment.insert(out.start.equipment.end(), startBuilt[name].shapes.begin(), startBuilt[name].shapes.end());
            out.end.equipment.insert(out.end.equipment.end(), e.built.shapes.begin(), e.built.shapes.end());
        }
    }
    out.pads = pads, out.padItems = padFields, out.reaches = solver.reaches;
    const std::vector<FigureError> found = problems(record);
    if (!found.empty()) throw found.front();
    out.path = pathOf(record, out.start, out.end);
    out.standing = record.posture == "standing";
    for (const Pose* p : {&out.start, &out.end}) {
        for (const Shape& s : p->body) out.bounds.add(s);
        for (const Shape& s : p->equipment) out.bounds.add(s);
    }
    for (const Shape& s : out.fixed) out.bounds.add(s);
    for (const Vec& v : out.path) out.bounds.add(v, 2);
    out.bounds.add({out.bounds.left, 0});
}

Area figureArea(double boxWidth, double boxHeight) {
    const double margin = 0.08 * boxWidth, caption = std::clamp(boxHeight * 0.2, 0.0, 70.0);
    return {margin, margin, std::max(boxWidth - 2 * margin, 1.0), std::max(boxHeight - 2 * margin - caption, 1.0)};
}

std::vector<FigureError> problems(const FigureRecord& record) {
    const SolvedFigure& f = record.solved;
    std::vector<FigureError> out;
    poseProblems(f, f.start, record.view, "/start", out);
    poseProblems(f, f.end, record.view, "/end", out);
    for (const Reach& r : f.reaches)
        if (r.miss > tolerance) out.emplace_back(r.field, r.what + " is missed by " + fmt(r.miss) + " cm");
    double moved = 0;
    for (const auto& [name, p] : f.start.points) moved = std::max(moved, length(f.end.points.at(name) - p));
    if (moved < 2) out.emplace_back("/end", "the end posture is the start posture: nothing moves");
    return out;
}

Placement placeIn(const FigureRecord& record, double width, double height) {
    const Bounds& b = record.solved.bounds;
    const Area area = figureArea(width, height);
    const double s = drawScale(record, width, height);
    return {s, area.x + (area.width - b.width() * s) / 2 - b.left * s,
            area.y + area.height - (area.height - b.height() * s) * 0.35 + b.bottom * s};
}

double fitScale(const SolvedFigure& f, double boxWidth, double boxHeight) {
    const Area area = figureArea(boxWidth, boxHeight);
    double scale = std::min(area.width / std::max(f.bounds.width(), 1.0), area.height / std::max(f.bounds.height(), 1.0));
    if (f.standing) scale = std::min(scale, 0.88 * (boxHeight - 2 * area.y) / stature);
    return scale;
}

double drawScale(const FigureRecord& record, double boxWidth, double boxHeight) {
    const double own = fitScale(record.solved, boxWidth, boxHeight);
    return record.setScale > 0 && record.setScale <= own && record.setScale >= 0.75 * own ? record.setScale : own;
}

void shareScale(const std::vector<FigureRecord*>& records, double boxWidth, double boxHeight) {
    std::vector<double> fits;
    for (const FigureRecord* r : records) fits.push_back(fitScale(r->solved, boxWidth, boxHeight));
    if (fits.empty()) return;
    // The smallest fit that most figures can share: a figure much larger than the rest keeps its own.
    std::vector<double> sorted = fits;
    std::sort(sorted.begin(), sorted.end());
    const double shared = sorted[sorted.size() / 4];
    for (FigureRecord* r : records) r->setScale = shared;
}

}  // namespace bodyguide::figures
