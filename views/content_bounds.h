// Bounds on what content may say: far above any real screen, far below what would hang or crash
// the text engine, the drawing or the loader. Crossing one is a content error.
#pragma once

#include <cstddef>

namespace bodyguide::bounds {

constexpr int maxPageCount = 1000;          // the splash, the longest view, has 50
constexpr int maxFontSize = 200;            // stage units; the largest text is about 40
constexpr double maxExtent = 20000;         // a box's width or height, stage units
constexpr double maxCoordinate = 20000;     // a position, either way from the parent's origin
constexpr double maxLineHeight = 1000;      // percent
constexpr double maxBorderWidth = 50;
constexpr std::size_t maxTextBytes = 64 * 1024;  // one paragraph, label or caption
constexpr int maxNesting = 32;              // views inside views, inline or by file
constexpr std::size_t quotedChars = 80;     // of a bad value, in a message
constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;       // one content file; the largest has under 50 KB
constexpr std::size_t maxPictureBytes = 16 * 1024 * 1024;   // one PNG picture
constexpr double maxKcalPer100g = 1000;     // a calorie table's energy; pure fat has about 900
constexpr double maxGramsPer100g = 100;     // a calorie table's protein, carbohydrate or fat

}  // namespace bodyguide::bounds
