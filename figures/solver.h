// The solver: places the body of a record at its start and end moments, and checks the result.
//
// For each moment it takes the base posture's pelvis lean and default angles, overrides them with
// the record's angles, builds the body forward from the pelvis, moves it so the posture's support
// contact holds (feet on the floor, back on the bench, hands on the bar), then bends every other
// contacted limb with two-bone inverse kinematics, the anatomical way (elbows back and down, knees
// forward), and places the held equipment. Any fault is a FigureError naming the record field.
// The checks: every joint within its range, every contact met within one unit (1 cm), no body
// segment below the floor or through a pad or bench, start and end postures different.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "figures/figure_record.h"

namespace bodyguide::figures {

struct FigureError : std::runtime_error {
    FigureError(std::string field, const std::string& what) : std::runtime_error(what), field(std::move(field)) {}
    std::string field;  // JSON pointer below the record, such as "/end/angles/elbow"
};

struct PostureInfo {
    const char* name;
    double lean;                                // the pelvis from vertical (+ forward / toward the left)
    std::vector<std::pair<const char*, double>> angles;
    const char* support;                        // the body point the posture rests on
    double frontThigh = 0;                      // the thigh's length seen from the front, if foreshortened
};
const std::vector<PostureInfo>& postures();
const PostureInfo* postureNamed(const std::string& name);

// The body points contacts may name, and the muscles a record may tint.
const std::vector<std::string>& bodyPoints();
const std::vector<std::string>& muscles();
// The joint points the arrow may follow ("left-hand", "head", "pelvis", ...).
const std::vector<std::string>& jointPoints();

// Solves both moments and the arrow's path into record.solved; throws the first problem found.
void solve(FigureRecord& record);
// What is wrong with a solved figure: a joint outside its range, a contact missed by more than a
// unit, the body below the floor or through a pad or bench, an end posture equal to the start.
std::vector<FigureError> problems(const FigureRecord& record);

// The part of a picture box a figure is fitted into: a margin of 8 % of the box's width on every
// side and, below, the band that keeps the caption.
struct Area {
    double x, y, width, height;
};
Area figureArea(double boxWidth, double boxHeight);
// Figure units to a box's stage units, y down: x' = x0 + x * scale, y' = y0 - y * scale.
struct Placement {
    double scale, x0, y0;
    double x(double fx) const { return x0 + fx * scale; }
    double y(double fy) const { return y0 - fy * scale; }
};
Placement placeIn(const FigureRecord& record, double boxWidth, double boxHeight);
// Stage units per figure unit that fit the whole figure into that area; a standing figure's
// stature is at most 88 % of the box's inner height.
double fitScale(const SolvedFigure& figure, double boxWidth, double boxHeight);
// The scale a figure is drawn at: its set's shared scale where that is not much smaller than its own.
double drawScale(const FigureRecord& record, double boxWidth, double boxHeight);
// Gives the records of one set a shared scale, so figures keep their size from page to page.
void shareScale(const std::vector<FigureRecord*>& records, double boxWidth, double boxHeight);

}  // namespace bodyguide::figures
