// The body model: segment lengths, drawn widths and joint ranges of one adult figure.
//
// Lengths are fractions of stature (Winter's segment table, after Drillis and Contini) times a
// stature of 175 figure units (centimetres), so equipment can be given in plain centimetres. The
// joint ranges are the published active ranges of motion. Angle convention, used everywhere:
// every joint angle is in degrees, 0 in the anatomical standing position (upright, arms hanging,
// legs straight, feet flat); a positive angle is the joint's named direction (flexion in the side
// view, abduction or a bend toward the figure's own left in the front view) and a negative one the
// opposite (extension, plantar flexion, a bend toward the figure's right).
#pragma once

#include <array>
#include <optional>
#include <string>

namespace bodyguide::figures {

constexpr double stature = 175;  // figure units (cm)
constexpr double of(double fraction) { return fraction * stature; }

namespace segment {
constexpr double upperArm = of(0.186), forearm = of(0.146), hand = of(0.108);
constexpr double thigh = of(0.245), shank = of(0.246), foot = of(0.152), ankleHeight = of(0.039);
constexpr double shoulderWidth = of(0.259), hipWidth = of(0.191);
constexpr double hipHeight = of(0.530), shoulderHeight = of(0.818);
constexpr double trunk = shoulderHeight - hipHeight;
constexpr double headRadius = of(0.062);
constexpr double neck = of(0.182) - headRadius;  // from the shoulders to the centre of the head
}  // namespace segment

// Drawn widths (diameters) of the capsules.
namespace width {
constexpr double shoulders = of(0.12), hips = of(0.10), chestDepth = of(0.11);
constexpr double upperArm = of(0.05), forearm = of(0.04), hand = of(0.035);
constexpr double thigh = of(0.07), shank = of(0.05), foot = of(0.035), neck = of(0.045);
}  // namespace width

// Side: the body's forward plane. Front: the figure faces the viewer. End: a figure lying on its
// back seen from its feet, its legs raised to the vertical; its angles are those of the front view.
enum class View { Side, Front, End };

// The joints a record may name, each with its range in each view.
enum class Joint { Neck, Trunk, Shoulder, Elbow, Wrist, Hip, Knee, Ankle, Girdle };
constexpr std::size_t jointCount = 9;

struct JointRange {
    double min, max;
    // Within the range, give or take the half degree a solved angle may round to.
    bool contains(double angle) const { return angle >= min - 0.5 && angle <= max + 0.5; }
};

struct JointInfo {
    const char* name;
    bool paired;         // one per side: "left-elbow", "right-elbow" or "elbow" for both
    JointRange side;     // flexion (+) and extension (-)
    JointRange front;    // abduction or a bend toward the figure's left (+) and the other way (-)
};

const std::array<JointInfo, jointCount>& joints();
const JointInfo& info(Joint joint);
std::optional<Joint> jointNamed(const std::string& name);
inline const JointRange& rangeOf(Joint joint, View view) {
    return view == View::Side ? info(joint).side : info(joint).front;
}

}  // namespace bodyguide::figures
