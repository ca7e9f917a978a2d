#pragma once
#include "media/Picture.h"

// The still part of the classroom drawn once into a picture that covers the scene in angles:
// pan kPanoPanMin..kPanoPanMax (left to right), tilt kPanoTiltMax..kPanoTiltMin (top to bottom),
// kPanoPxPerDeg pixels per degree. Beyond its edges the room continues with its edge colours
// (ceiling, floor, side walls), so views outside the panorama repeat the border.
namespace camsim {

inline constexpr double kPanoPanMin = -100;
inline constexpr double kPanoPanMax = 100;
inline constexpr double kPanoTiltMin = -50;
inline constexpr double kPanoTiltMax = 40;
inline constexpr double kPanoPxPerDeg = 30;

// Room layout shared with the moving parts (degrees).
inline constexpr double kFloorLineTilt = -10;     // front wall meets the floor
inline constexpr double kCeilingLineTilt = 20;    // front wall meets the ceiling
inline constexpr double kFrontWallHalfPan = 48;   // corners of the front wall
inline constexpr double kLecturerFeetTilt = -12;  // the lecturer walks on this line
inline constexpr double kLecturerHeight = 19;
inline constexpr double kWallClockPan = 38;
inline constexpr double kWallClockTilt = 14.5;
inline constexpr double kWallClockRadius = 1.8;

// Halved copies for views much wider than their output: level l is 2^-l of the full size.
inline constexpr int kPanoLevels = 4;

// Built on first use (thread-safe); lives for the process. iLevel 0..kPanoLevels-1.
const CPicture& ClassroomPanorama(int iLevel = 0);

}  // namespace camsim
