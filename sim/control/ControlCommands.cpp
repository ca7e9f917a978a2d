/*
 * Turns one control line into one answer line. ExecuteControl splits the line into words and
 * answers help and list itself. For every other command it first resolves the camera selector in
 * the second word through CSimHost::Select, then checks the arguments, applies the same setting to
 * each selected camera, and answers "OK" or "ERR" with a usage hint. ParseMessageType lets delay
 * and fail name a message by its table name or by number. The helpers in the anonymous namespace
 * parse on/off switches, refusal codes and the free-text tail that set uses.
 */
#include "control/ControlCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "model/Capability.h"
#include "model/TextCodec.h"
#include "model/WallClock.h"
#include "server/SimHost.h"
#include "wire/Messages.h"

namespace camsim {

namespace {

constexpr const char* kHelp =
    "OK commands: list | status CAM | reset CAM [CHANNEL] | silent CAM on|off | refuse CAM CODE|off | "
    "delay CAM MESSAGE MS | fail CAM MESSAGE CODE|off | reboot CAM [MS] | offline CAM SECONDS | "
    "lan-duplicate CAM on|off | zero-mac CAM on|off | capability CAM VARIANT | set CAM KEY VALUE | "
    "record CAM clear|days N|add START END | media CAM ; CAM = all, an index or an address";

// Accepts on or 1 and off or 0 after Lower; anything else fails and leaves b untouched.
bool _on_off(const std::string& str, bool& b)
{
    const std::string s = Lower(str);
    if (s == "on" || s == "1") {
        b = true;
        return true;
    }
    if (s == "off" || s == "0") {
        b = false;
        return true;
    }
    return false;
}

// A refusal code: "off" or 0 clears, else a negative number.
bool _code(const std::string& str, int32_t& iCode)
{
    if (Lower(str) == "off") {
        iCode = 0;
        return true;
    }
    int64_t ll = 0;
    // The range -1000000..0 also lets "0" clear and rejects positive codes: "-16" yields -16,
    // while "5" fails.
    if (!ParseInt(str, -1000000, 0, ll)) {
        return false;
    }
    iCode = static_cast<int32_t>(ll);
    return true;
}

// The text after the first nWords words of the line (spaces inside kept).
std::string _rest(const std::string& strLine, size_t nWords)
{
    // Each round skips blanks and then one word, so i ends on the first character after word
    // nWords. Example: "set 1 name Front  Door" with nWords 3 returns "Front  Door", with its
    // inner spaces intact.
    size_t i = 0;
    for (size_t w = 0; w < nWords; ++w) {
        while (i < strLine.size() && (strLine[i] == ' ' || strLine[i] == '\t')) {
            ++i;
        }
        while (i < strLine.size() && strLine[i] != ' ' && strLine[i] != '\t') {
            ++i;
        }
    }
    while (i < strLine.size() && (strLine[i] == ' ' || strLine[i] == '\t')) {
        ++i;
    }
    // The min guard keeps substr within the string.
    return std::string(Trim(std::string_view(strLine).substr(std::min(i, strLine.size()))));
}

}  // namespace

bool ParseMessageType(const std::string& strText, uint16_t& uType)
{
    // Uppercasing makes the name lookup and the hex digits below case-insensitive. With the prefix
    // then cut, "msg_config_stream" and "MSG_CONFIG_STREAM" both reduce to "CONFIG_STREAM".
    std::string str;
    for (char c : strText) {
        str += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (str.rfind("MSG_", 0) == 0) {
        str = str.substr(4);
    }
    size_t nCount = 0;
    const wire::MessageInfo* pTable = wire::MessageTable(&nCount);
    // Names from the message table are tried before numbers; the first entry with an equal name
    // gives the type.
    for (size_t i = 0; i < nCount; ++i) {
        if (str == pTable[i].pszName) {
            uType = pTable[i].uType;
            return true;
        }
    }
    int64_t ll = 0;
    // A hex form needs one to four digits after 0X, so its value always fits 16 bits: "0x0201"
    // gives 513. A non-hex digit fails outright rather than falling through to the decimal parse.
    if (str.rfind("0X", 0) == 0 && str.size() > 2 && str.size() <= 6) {
        uint32_t u = 0;
        for (size_t i = 2; i < str.size(); ++i) {
            const char c = str[i];
            const int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (v < 0) {
                return false;
            }
            u = u * 16 + static_cast<uint32_t>(v);
        }
        uType = static_cast<uint16_t>(u);
        return true;
    }
    // Otherwise a decimal number from 0 to 65535 is taken, such as "513".
    if (ParseInt(str, 0, 65535, ll)) {
        uType = static_cast<uint16_t>(ll);
        return true;
    }
    return false;
}

std::string ExecuteControl(CSimHost& host, const std::string& strLine)
{
    // The words come from the trimmed line; only set reads the raw line again, to keep the spaces
    // in its value.
    const std::vector<std::string> w = SplitWords(Trim(strLine));
    if (w.empty()) {
        return "ERR empty command";
    }
    const std::string strCmd = Lower(w[0]);
    if (strCmd == "help") {
        return kHelp;
    }
    if (strCmd == "list") {
        std::string str = "OK count=" + std::to_string(host.CameraCount());
        // host.Camera is called with indices from 1 up to the camera count.
        for (size_t i = 1; i <= host.CameraCount(); ++i) {
            const CCameraStatus s = host.Camera(static_cast<int>(i))->Status();
            str += " | " + std::to_string(s.iIndex) + " " + s.strIp + ":" + std::to_string(s.uPort) + " " +
                   s.strModelKey + " " + s.strLife;
        }
        return str;
    }
    // Unknown commands are caught before the selector is looked at, so a typo reports an unknown
    // command rather than a missing or unknown camera.
    static const char* const kCameraCommands[] = {"status", "reset", "silent", "lan-duplicate", "zero-mac", "refuse",
                                                  "delay", "fail", "reboot", "offline", "capability", "set", "record",
                                                  "media"};
    if (std::find(std::begin(kCameraCommands), std::end(kCameraCommands), strCmd) == std::end(kCameraCommands)) {
        return "ERR unknown command '" + w[0] + "' (try help)";
    }
    if (w.size() < 2) {
        return "ERR " + strCmd + ": which camera? (all, an index or an address)";
    }
    const std::vector<std::shared_ptr<CSimCamera>> vecCams = host.Select(w[1]);
    if (vecCams.empty()) {
        return "ERR no camera '" + w[1] + "'";
    }
    // need(n) demands exactly n words, counting the command and the selector, so extra words fail
    // as usage errors.
    auto need = [&](size_t n) { return w.size() == n; };

    if (strCmd == "status") {
        std::string str = "OK";
        for (size_t i = 0; i < vecCams.size(); ++i) {
            // Answers for several cameras are joined with " | " on the one line.
            str += (i == 0 ? " " : " | ") + vecCams[i]->Status().ToLine();
        }
        return str;
    }
    if (strCmd == "media") {
        std::string str = "OK";
        for (size_t i = 0; i < vecCams.size(); ++i) {
            const CMediaStats m = vecCams[i]->MediaStats();
            char sz[256];
            std::snprintf(sz, sizeof(sz),
                          "cam=%d viewers=%zu encoders=%zu renders=%llu dropped=%llu audio=%llu replayed=%llu "
                          "render-cpu=%.3f encode-cpu=%.3f audio-cpu=%.3f encoded=",
                          vecCams[i]->Status().iIndex, m.nViewers, m.nEncoders,
                          static_cast<unsigned long long>(m.uRenders), static_cast<unsigned long long>(m.uDropped),
                          static_cast<unsigned long long>(m.uAudioFrames), static_cast<unsigned long long>(m.uReplayed),
                          m.dRenderCpu, m.dEncodeCpu, m.dAudioCpu);
            str += (i == 0 ? " " : " | ") + std::string(sz);
            // Four encoded counters follow "encoded=", separated by commas, e.g. encoded=10,0,3,0.
            for (size_t s = 0; s < 4; ++s) {
                str += (s ? "," : "") + std::to_string(m.auEncoded[s]);
            }
        }
        return str;
    }
    if (strCmd == "reset") {
        int64_t llChannel = -1;
        // The channel is optional; without it -1 is passed, and when given it must be 0..5.
        if (w.size() > 3 || (w.size() == 3 && !ParseInt(w[2], 0, 5, llChannel))) {
            return "ERR reset CAM [CHANNEL 0..5]";
        }
        for (const auto& p : vecCams) {
            p->ResetConnections(static_cast<int>(llChannel));
        }
        return "OK";
    }
    // The three on/off switches share one parse and differ only in the setter called.
    if (strCmd == "silent" || strCmd == "lan-duplicate" || strCmd == "zero-mac") {
        bool b = false;
        if (!need(3) || !_on_off(w[2], b)) {
            return "ERR " + strCmd + " CAM on|off";
        }
        for (const auto& p : vecCams) {
            if (strCmd == "silent") {
                p->SetSilent(b);
            } else if (strCmd == "lan-duplicate") {
                p->SetLanDuplicate(b);
            } else {
                p->SetZeroMac(b);
            }
        }
        return "OK";
    }
    if (strCmd == "refuse") {
        int32_t iCode = 0;
        if (!need(3) || !_code(w[2], iCode)) {
            return "ERR refuse CAM CODE|off (CODE negative, e.g. -16 or -8)";
        }
        for (const auto& p : vecCams) {
            p->SetLoginRefusal(iCode);
        }
        return "OK";
    }
    if (strCmd == "delay") {
        uint16_t uType = 0;
        int64_t llMs = 0;
        // Delay takes a message and a time of 0..600000 milliseconds; 0 removes the delay.
        if (!need(4) || !ParseMessageType(w[2], uType) || !ParseInt(w[3], 0, 600000, llMs)) {
            return "ERR delay CAM MESSAGE MS (MESSAGE e.g. CONFIG_STREAM, MS 0..600000, 0 removes)";
        }
        for (const auto& p : vecCams) {
            p->SetCommandDelay(uType, static_cast<uint32_t>(llMs));
        }
        return "OK";
    }
    if (strCmd == "fail") {
        uint16_t uType = 0;
        int32_t iCode = 0;
        if (!need(4) || !ParseMessageType(w[2], uType) || !_code(w[3], iCode)) {
            return "ERR fail CAM MESSAGE CODE|off";
        }
        for (const auto& p : vecCams) {
            p->SetCommandFailure(uType, iCode);
        }
        return "OK";
    }
    if (strCmd == "reboot") {
        int64_t llMs = 0;
        // Without an MS word, 0 is passed to Reboot; an explicit value must be 1..600000.
        if (w.size() > 3 || (w.size() == 3 && !ParseInt(w[2], 1, 600000, llMs))) {
            return "ERR reboot CAM [MS]";
        }
        for (const auto& p : vecCams) {
            p->Reboot(static_cast<uint32_t>(llMs));
        }
        return "OK";
    }
    if (strCmd == "offline") {
        int64_t llSeconds = 0;
        // Offline needs 1 to 86400 seconds.
        if (!need(3) || !ParseInt(w[2], 1, 86400, llSeconds)) {
            return "ERR offline CAM SECONDS";
        }
        for (const auto& p : vecCams) {
            p->GoOffline(static_cast<uint32_t>(llSeconds));
        }
        return "OK";
    }
    if (strCmd == "capability") {
        ECapVariant e = ECapVariant::kNormal;
        if (!need(3) || !ParseCapVariant(Lower(w[2]), e)) {
            return "ERR capability CAM " + CapVariantList();
        }
        for (const auto& p : vecCams) {
            p->SetCapabilityVariant(e);
        }
        return "OK";
    }
    if (strCmd == "set") {
        if (w.size() < 4) {
            return "ERR set CAM KEY VALUE";
        }
        // The value is everything after the third word of the raw line, so "set 1 name Front Door"
        // sets "Front Door".
        const std::string strValue = _rest(strLine, 3);
        for (const auto& p : vecCams) {
            // SetField returns 0 when the value is accepted, 1 for an unknown key, and anything
            // else for a bad value. The loop stops at the first camera that rejects, so cameras
            // earlier in the selection keep the new value.
            const int r = p->SetField(Lower(w[2]), strValue);
            if (r == 1) {
                return "ERR set: unknown key '" + w[2] +
                       "' (name user password firmware sd-card sd-capacity recording record-state tracking director "
                       "camera-id serial mac wifi-aps clock)";
            }
            if (r != 0) {
                return "ERR set " + w[2] + ": bad value '" + strValue + "'";
            }
        }
        return "OK";
    }
    if (strCmd == "record") {
        // A missing sub-command becomes an empty string, which matches no branch and ends in the
        // usage error.
        const std::string strWhat = w.size() > 2 ? Lower(w[2]) : "";
        int64_t llDays = 0;
        if (strWhat == "clear" && need(3)) {
            for (const auto& p : vecCams) {
                p->ClearRecordings();
            }
            return "OK";
        }
        // days accepts 0 to 3650.
        if (strWhat == "days" && need(4) && ParseInt(w[3], 0, 3650, llDays)) {
            for (const auto& p : vecCams) {
                p->GenerateRecordings(static_cast<int>(llDays));
            }
            return "OK";
        }
        CWallTime a, b;
        // add needs two wall times, and the end must compose to a value strictly after the start.
        if (strWhat == "add" && need(5) && ParseWallTime(w[3], a) && ParseWallTime(w[4], b) && Compose(b) > Compose(a)) {
            for (const auto& p : vecCams) {
                // The first camera whose index is full stops the loop; cameras before it already
                // hold the new recording.
                if (!p->AddRecording(Compose(a), Compose(b))) {
                    return "ERR record add: the index is full";
                }
            }
            return "OK";
        }
        return "ERR record CAM clear | days N | add YYYY-MM-DDTHH:MM[:SS] YYYY-MM-DDTHH:MM[:SS]";
    }
    return "ERR unknown command '" + w[0] + "' (try help)";
}

}  // namespace camsim
