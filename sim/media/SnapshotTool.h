#pragma once

// `vantrel-camsim --snapshot FILE.ppm [...]`: renders one frame of the classroom scene (optionally
// through the H.264 encoder and back) and writes it as a PPM picture, without starting any camera.
namespace camsim {

// True when the command line asks for a snapshot.
bool WantsSnapshot(int argc, const char* const* argv);
// 0 written, 1 failed, 2 bad arguments (the usage is printed).
int RunSnapshot(int argc, const char* const* argv);

}  // namespace camsim
