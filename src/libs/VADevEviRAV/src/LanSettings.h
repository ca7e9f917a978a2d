#pragma once
#include <asio/ip/udp.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where the LAN calls send: the configured targets only. By default that is every loopback address
// 127.0.0.1 .. 127.0.0.254 at the discovery port (virtual cameras sit at 127.0.0.2, 127.0.0.3, ...).
// The library's settings file may add targets, drop the default range, and allow addresses outside
// 127.0.0.0/8; without that permission such targets are refused. The environment variable VANTREL_LAN_TARGETS,
// when set, replaces every other target (tests use it); it can not lift the loopback rule.
//
// Settings file: $VANTREL_CAMERA_LIB_INI, else $XDG_CONFIG_HOME/vantrel/camera-lib.ini, else
// ~/.config/vantrel/camera-lib.ini:
//   [lan]
//   targets = 127.0.0.2-127.0.0.20, 127.0.0.40:4000   ; addresses, ranges, optional :port
//   default_targets = 1        ; 0 drops the built-in range
//   allow_non_loopback = 0     ; 1 lets targets outside 127.0.0.0/8 through
//   port = 3478                ; port of targets written without one
namespace vadev {

inline constexpr size_t kMaxLanTargets = 4096;
inline constexpr size_t kMaxSettingsBytes = 64 * 1024;
inline constexpr const char* kDefaultLanTargets = "127.0.0.1-127.0.0.254";

struct CLanConfig {
    bool bDefaultTargets = true;
    bool bAllowNonLoopback = false;
    uint16_t wPort = 0;          // 0: the discovery port
    std::string strTargets;      // extra targets from the file
};

// The settings file's place (see above); empty when no home can be found.
std::string LanConfigPath();
// Reads the [lan] section. A missing file gives the defaults; a bad value is logged and ignored.
CLanConfig ReadLanConfig(const std::string& strPath);
CLanConfig ParseLanConfig(std::string_view text);

// Appends the endpoints of a target list ("a.b.c.d", "a.b.c.d-a.b.c.e" or "a.b.c.d-e", each with an
// optional ":port", separated by commas, semicolons or white space). Entries that do not parse, lie
// outside 127.0.0.0/8 without permission, or go beyond kMaxLanTargets are refused and logged.
// Returns the number of refused entries.
int ParseLanTargets(std::string_view text, uint16_t wDefaultPort, bool bAllowNonLoopback,
                    std::vector<asio::ip::udp::endpoint>& vecOut);

// The targets in force for this configuration and environment value (null: not set), without repeats.
std::vector<asio::ip::udp::endpoint> ResolveLanTargets(const CLanConfig& config, const char* pszEnvTargets);

}  // namespace vadev
