#pragma once
#include <cstdint>
#include <string>

// The control command set (sim/README.md lists it): one line in, one line out, "OK ..." or "ERR ...".
namespace camsim {

class CSimHost;

std::string ExecuteControl(CSimHost& host, const std::string& strLine);

// A message type by its name ("CONFIG_STREAM", "msg_config_stream") or number ("0x0201", "513").
bool ParseMessageType(const std::string& strText, uint16_t& uType);

}  // namespace camsim
