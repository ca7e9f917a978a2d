#pragma once
#include <string>

// Process-wide libav* set-up for the simulator: its log lines go to the simulator's log.
namespace camsim {

// Idempotent and thread-safe.
void InitAv();
// Text of an AVERROR code.
std::string AvErrorText(int iError);

}  // namespace camsim
