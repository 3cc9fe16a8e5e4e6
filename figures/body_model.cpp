#include "figures/body_model.h"

namespace bodyguide::figures {

// Side view: shoulder flexion 0-180, extension 0-60; elbow flexion 0-150; wrist flexion 0-80,
// extension 0-70; hip flexion 0-120, extension 0-30; knee flexion 0-135; ankle dorsiflexion 0-20,
// plantar flexion 0-50; trunk flexion 0-80, extension 0-25; neck flexion and extension 0-45.
// Front view: shoulder abduction 0-180, the arm brought across the front of the chest to the
// horizontal (-90: horizontal adduction, 0-135 from the side); hip abduction 0-45, adduction 0-30; trunk side bend 0-35; neck side bend
// 0-45; the elbow and knee bend in the picture's plane within their flexion ranges. Both views:
// shoulder girdle elevation 0-40 (the shoulders drawn up toward the ears), depression 0-10.
const std::array<JointInfo, jointCount>& joints() {
    static const std::array<JointInfo, jointCount> table{{
        {"neck", false, {-45, 45}, {-45, 45}},
        {"trunk", false, {-25, 80}, {-35, 35}},
        {"shoulder", true, {-60, 180}, {-90, 180}},
        {"elbow", true, {0, 150}, {0, 150}},
        {"wrist", true, {-70, 80}, {-70, 80}},
        {"hip", true, {-30, 120}, {-30, 45}},
        {"knee", true, {0, 135}, {0, 135}},
        {"ankle", true, {-50, 20}, {-50, 20}},
        {"girdle", false, {-10, 40}, {-10, 40}},
    }};
    return table;
}

const JointInfo& info(Joint joint) { return joints()[static_cast<std::size_t>(joint)]; }

std::optional<Joint> jointNamed(const std::string& name) {
    for (std::size_t i = 0; i < jointCount; ++i)
        if (name == joints()[i].name) return static_cast<Joint>(i);
    return std::nullopt;
}

}  // namespace bodyguide::figures
