/*
 * Reads the [lan] section of an INI-style settings file and turns its target lists into UDP
 * endpoints. LanConfigPath chooses the file, ReadLanConfig reads it up to kMaxSettingsBytes, and
 * ParseLanConfig collects the known keys. ResolveLanTargets then expands either the environment
 * list or the default and configured lists through ParseLanTargets, and removes duplicate
 * endpoints. ParseLanTargets refuses non-loopback entries unless allowed and caps the total at
 * kMaxLanTargets. Bad lines and entries are logged and skipped; none stops the parse.
 */
#include "LanSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>

#include "LibLog.h"
#include "wire/Constants.h"

namespace vadev {

namespace {

std::string_view _trim(std::string_view s)
{
    // The casts to unsigned char keep isspace and tolower defined for bytes above 127 where char
    // is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

std::string _lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Accepts only plain decimal digits with surrounding space, up to ulMax. Example: " 8080 " with
// ulMax 65535 gives 8080. "80x" fails because ptr stops short of the end, and an overflow fails
// through res.ec.
bool _parse_uint(std::string_view s, unsigned long ulMax, unsigned long& ulOut)
{
    s = _trim(s);
    if (s.empty() || s.size() > 10) {
        return false;
    }
    unsigned long ul = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), ul);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || ul > ulMax) {
        return false;
    }
    ulOut = ul;
    return true;
}

bool _parse_v4(std::string_view s, uint32_t& uOut)
{
    s = _trim(s);
    // Fifteen characters is the length of the longest dotted quad, 255.255.255.255.
    if (s.empty() || s.size() > 15) {
        return false;
    }
    std::error_code ec;
    const asio::ip::address_v4 addr = asio::ip::make_address_v4(std::string(s), ec);
    if (ec) {
        return false;
    }
    // Host byte order, so later range arithmetic and comparisons work on plain integers.
    uOut = addr.to_uint();
    return true;
}

bool _parse_flag(std::string_view value, bool& bOut)
{
    // Case-insensitive, so " Yes " sets true. Any other word fails and leaves bOut unchanged.
    const std::string v = _lower(_trim(value));
    if (v == "1" || v == "true" || v == "yes" || v == "on") {
        bOut = true;
        return true;
    }
    if (v == "0" || v == "false" || v == "no" || v == "off") {
        bOut = false;
        return true;
    }
    return false;
}

// One entry: address or range, optional port. False with a reason when it does not parse.
bool _parse_entry(std::string_view entry, uint16_t wDefaultPort, uint32_t& uFirst, uint32_t& uLast, uint16_t& wPort,
                  const char*& pszWhy)
{
    wPort = wDefaultPort;
    const size_t nColon = entry.rfind(':');
    if (nColon != std::string_view::npos) {
        unsigned long ulPort = 0;
        if (!_parse_uint(entry.substr(nColon + 1), 65535, ulPort) || ulPort == 0) {
            pszWhy = "bad port";
            return false;
        }
        wPort = static_cast<uint16_t>(ulPort);
        entry = entry.substr(0, nColon);
    }
    const size_t nDash = entry.find('-');
    // With no dash, substr(0, npos) parses the whole entry as one address.
    if (!_parse_v4(entry.substr(0, nDash), uFirst)) {
        pszWhy = "not an IPv4 address";
        return false;
    }
    uLast = uFirst;
    if (nDash != std::string_view::npos) {
        const std::string_view end = _trim(entry.substr(nDash + 1));
        unsigned long ulOctet = 0;
        if (end.find('.') == std::string_view::npos) {
            if (!_parse_uint(end, 255, ulOctet)) {
                pszWhy = "bad range end";
                return false;
            }
            uLast = (uFirst & 0xFFFFFF00u) | static_cast<uint32_t>(ulOctet);
        } else if (!_parse_v4(end, uLast)) {
            pszWhy = "bad range end";
            return false;
        }
        if (uLast < uFirst) {
            pszWhy = "range runs backwards";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string LanConfigPath()
{
    // The explicit file variable wins, then XDG_CONFIG_HOME, then HOME; the last two only when
    // they hold absolute paths. An empty result means no file is read.
    if (const char* p = std::getenv("VANTREL_CAMERA_LIB_INI"); p != nullptr && *p != '\0') {
        return p;
    }
    if (const char* p = std::getenv("XDG_CONFIG_HOME"); p != nullptr && *p == '/') {
        return std::string(p) + "/vantrel/camera-lib.ini";
    }
    if (const char* p = std::getenv("HOME"); p != nullptr && *p == '/') {
        return std::string(p) + "/.config/vantrel/camera-lib.ini";
    }
    return std::string();
}

CLanConfig ParseLanConfig(std::string_view text)
{
    CLanConfig config;
    bool bInLan = false;
    size_t nLine = 0;
    while (!text.empty()) {
        const size_t nEnd = text.find('\n');
        std::string_view line = text.substr(0, nEnd);
        // A last line without a newline is still parsed.
        text = nEnd == std::string_view::npos ? std::string_view() : text.substr(nEnd + 1);
        ++nLine;
        // A ';' or '#' starts a comment anywhere on the line, so neither character can appear in a
        // value.
        const size_t nComment = line.find_first_of(";#");
        line = _trim(line.substr(0, nComment));
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // Every header switches sections, and only keys under [lan] (any case) are read. Keys
            // before the first header are skipped.
            bInLan = _lower(line) == "[lan]";
            continue;
        }
        if (!bInLan) {
            continue;
        }
        const size_t nEq = line.find('=');
        if (nEq == std::string_view::npos) {
            LibLog(LOG_WARN, "camera library settings line %zu: no '=', ignored", nLine);
            continue;
        }
        const std::string strKey = _lower(_trim(line.substr(0, nEq)));
        const std::string_view value = _trim(line.substr(nEq + 1));
        bool bOk = true;
        if (strKey == "targets") {
            // Repeated targets lines are joined with commas, so all of them count.
            if (!config.strTargets.empty()) {
                config.strTargets += ',';
            }
            config.strTargets.append(value);
        } else if (strKey == "default_targets") {
            bOk = _parse_flag(value, config.bDefaultTargets);
        } else if (strKey == "allow_non_loopback") {
            bOk = _parse_flag(value, config.bAllowNonLoopback);
        } else if (strKey == "port") {
            unsigned long ulPort = 0;
            bOk = _parse_uint(value, 65535, ulPort) && ulPort != 0;
            if (bOk) {
                config.wPort = static_cast<uint16_t>(ulPort);
            }
        } else {
            LibLog(LOG_WARN, "camera library settings line %zu: unknown key '%s', ignored", nLine, strKey.c_str());
            continue;
        }
        // A bad value leaves the earlier or default value in place, because the parsers write
        // their output only on success.
        if (!bOk) {
            LibLog(LOG_WARN, "camera library settings line %zu: bad value for '%s', ignored", nLine, strKey.c_str());
        }
    }
    return config;
}

CLanConfig ReadLanConfig(const std::string& strPath)
{
    if (strPath.empty()) {
        return CLanConfig{};
    }
    std::ifstream file(strPath, std::ios::binary);
    if (!file) {
        return CLanConfig{};
    }
    // Asks for one byte more than the limit. If gcount exceeds kMaxSettingsBytes, the file did not
    // fit and is ignored whole rather than parsed in part.
    std::string strText(kMaxSettingsBytes + 1, '\0');
    file.read(strText.data(), static_cast<std::streamsize>(strText.size()));
    const size_t nRead = static_cast<size_t>(file.gcount());
    if (nRead > kMaxSettingsBytes) {
        LibLog(LOG_WARN, "camera library settings %s is larger than %zu bytes; ignored", strPath.c_str(),
               kMaxSettingsBytes);
        return CLanConfig{};
    }
    strText.resize(nRead);
    LibLog(LOG_INFO, "camera library settings read from %s", strPath.c_str());
    return ParseLanConfig(strText);
}

int ParseLanTargets(std::string_view text, uint16_t wDefaultPort, bool bAllowNonLoopback,
                    std::vector<asio::ip::udp::endpoint>& vecOut)
{
    int nRefused = 0;
    while (!text.empty()) {
        // Entries are split on commas, semicolons and whitespace; empty entries from runs of
        // separators are skipped.
        const size_t nEnd = text.find_first_of(",; \t\r\n");
        const std::string_view entry = text.substr(0, nEnd);
        text = nEnd == std::string_view::npos ? std::string_view() : text.substr(nEnd + 1);
        if (entry.empty()) {
            continue;
        }
        // Only the first 64 characters are kept for the log messages.
        const std::string strEntry(entry.substr(0, 64));
        uint32_t uFirst = 0;
        uint32_t uLast = 0;
        uint16_t wPort = 0;
        const char* pszWhy = "";
        if (!_parse_entry(entry, wDefaultPort, uFirst, uLast, wPort, pszWhy)) {
            LibLog(LOG_WARN, "LAN target '%s' refused: %s", strEntry.c_str(), pszWhy);
            ++nRefused;
            continue;
        }
        const asio::ip::address_v4 first(uFirst);
        const asio::ip::address_v4 last(uLast);
        const bool bLoopback = first.is_loopback() && last.is_loopback();
        if (!bLoopback && !bAllowNonLoopback) {
            LibLog(LOG_WARN, "LAN target '%s' refused: outside 127.0.0.0/8 and not allowed by the settings file",
                   strEntry.c_str());
            ++nRefused;
            continue;
        }
        if (uFirst == 0 || first.is_multicast()) {
            LibLog(LOG_WARN, "LAN target '%s' refused: not a unicast address", strEntry.c_str());
            ++nRefused;
            continue;
        }
        const uint64_t ullCount = static_cast<uint64_t>(uLast) - uFirst + 1;
        if (vecOut.size() + ullCount > kMaxLanTargets) {
            LibLog(LOG_WARN, "LAN target '%s' refused: more than %zu targets", strEntry.c_str(), kMaxLanTargets);
            ++nRefused;
            continue;
        }
        // The 64-bit counter lets the loop end even when uLast is 255.255.255.255.
        for (uint64_t u = uFirst; u <= uLast; ++u) {
            vecOut.emplace_back(asio::ip::address_v4(static_cast<uint32_t>(u)), wPort);
        }
    }
    return nRefused;
}

std::vector<asio::ip::udp::endpoint> ResolveLanTargets(const CLanConfig& config, const char* pszEnvTargets)
{
    // A port of 0 in the config means unset and falls back to kDiscoveryPort.
    const uint16_t wPort = config.wPort != 0 ? config.wPort : wire::kDiscoveryPort;
    std::vector<asio::ip::udp::endpoint> vecTargets;
    // When the environment list is given, only it is used, with the file's port and non-loopback
    // setting.
    if (pszEnvTargets != nullptr) {
        ParseLanTargets(pszEnvTargets, wPort, config.bAllowNonLoopback, vecTargets);
    } else {
        if (config.bDefaultTargets) {
            // The built-in list is parsed as loopback-only, whatever the file allows.
            ParseLanTargets(kDefaultLanTargets, wPort, false, vecTargets);
        }
        ParseLanTargets(config.strTargets, wPort, config.bAllowNonLoopback, vecTargets);
    }
    std::vector<asio::ip::udp::endpoint> vecUnique;
    // Keeps the first occurrence of each endpoint in order. An endpoint named by both the default
    // and the file list is sent to once.
    std::set<asio::ip::udp::endpoint> setSeen;
    for (const auto& ep : vecTargets) {
        if (setSeen.insert(ep).second) {
            vecUnique.push_back(ep);
        }
    }
    return vecUnique;
}

}  // namespace vadev
