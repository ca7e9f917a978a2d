#pragma once
#include <vector>

#include "media/Picture.h"
#include "wire/RecordsTracking.h"

// Draws the overlay entries a login set (tracking zones, shields, blackboard area, face guides,
// marks, the centre marker) into that login's stream picture; coordinates are the stream's pixels.
// Colours by code: 0 shield red, 1 tracking area green, 2 blackboard / marks yellow, 3 face box cyan.
namespace camsim {

void DrawOverlay(CPicture& pic, const std::vector<EtcOsdEntry>& vecEntries);

}  // namespace camsim
