#pragma once
#include <cstdint>
#include <vector>

#include "wire/Frame.h"

// Login-less LAN requests (search, network and Wi-Fi settings keyed by serial number).
namespace camsim {

class CSimCamera;

// Fills the datagrams to send back (none when the request is not for this camera or is refused
// silently). Each reply is one whole frame.
void HandleLanRequest(CSimCamera& cam, const wire::CFrame& request, std::vector<std::vector<uint8_t>>& vecReplies);

}  // namespace camsim
