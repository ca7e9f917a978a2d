/*
 * ParseBenchOptions fills SBenchOptions from the command line. Flags stand alone, and every other
 * key takes the next argument as its value. Numbers must be whole decimal strings within fixed
 * ranges. It returns 0 on success, 1 with strError set, or 2 when help is asked for. After
 * parsing, screenshot mode sets the default camera count, takes up --replay, and requires at least
 * 4 cameras.
 */
#include "BenchOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The whole string must parse as a number, so "12x" and "" fail, while strtol accepts leading
// whitespace. Bounds are inclusive. iOut is left untouched on failure.
bool _int(const std::string& strValue, int iMin, int iMax, int& iOut)
{
    char* pEnd = nullptr;
    const long l = std::strtol(strValue.c_str(), &pEnd, 10);
    if (strValue.empty() || *pEnd != '\0' || l < iMin || l > iMax)
        return false;
    iOut = static_cast<int>(l);
    return true;
}

// Splits at the first 'x', e.g. "1920x1080" gives 1920 by 1080. The width may already be set when
// the height fails.
bool _size(const std::string& strValue, int& iWidth, int& iHeight)
{
    const size_t nX = strValue.find('x');
    return nX != std::string::npos && _int(strValue.substr(0, nX), 640, 7680, iWidth) &&
           _int(strValue.substr(nX + 1), 480, 4320, iHeight);
}

}  // namespace

const char* BenchUsage()
{
    return "usage: bench_preview_client [--seconds 10] [--cameras 4] [--frames 300] [--lang cn|en]\n"
           "                            [--screen 1280x800] [--base-ip 127.0.0.N] [--port 3478]\n"
           "                            [--keep] [--work-parent DIR] [--display]\n"
           "       bench_preview_client --shots DIR [--cameras 6] [--lang cn|en] [--replay] ...\n"
           "       (--camsim PATH, --camlist PATH, --skin DIR override the build's programs and pictures)\n";
}

int ParseBenchOptions(int argc, char** argv, SBenchOptions& opt, std::string& strError)
{
    bool bCamerasGiven = false;
    bool bReplayGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string strKey = argv[i];
        if (strKey == "--help" || strKey == "-h")
            return 2;
        if (strKey == "--keep") {
            opt.bKeep = true;
            continue;
        }
        if (strKey == "--display") {
            opt.bDisplay = true;
            continue;
        }
        if (strKey == "--replay") {
            bReplayGiven = true;
            continue;
        }
        // Every key other than the three flags needs a following argument.
        if (i + 1 >= argc) {
            strError = strKey + " needs a value";
            return 1;
        }
        // The pre-increment consumes the value, so the loop's own increment moves on to the next
        // key.
        const std::string strValue = argv[++i];
        bool bOk = true;
        if (strKey == "--seconds") {
            bOk = _int(strValue, 1, 600, opt.iSeconds);
        } else if (strKey == "--cameras") {
            bOk = _int(strValue, 1, 16, opt.nCameras);
            bCamerasGiven = true;
        } else if (strKey == "--frames") {
            bOk = _int(strValue, 30, 3000, opt.nFrames);
        } else if (strKey == "--lang") {
            // The value is stored even when it is rejected. The error return follows below.
            bOk = strValue == "cn" || strValue == "en";
            opt.strLang = strValue;
        } else if (strKey == "--screen") {
            bOk = _size(strValue, opt.iScreenWidth, opt.iScreenHeight);
        } else if (strKey == "--base-ip") {
            // Checked only for the "127." prefix and a length of at most 15 characters.
            bOk = strValue.rfind("127.", 0) == 0 && strValue.size() <= 15;
            opt.strBaseIp = strValue;
        } else if (strKey == "--port") {
            bOk = _int(strValue, 1025, 65535, opt.iPort);
        } else if (strKey == "--shots") {
            bOk = !strValue.empty();
            opt.strShots = strValue;
        } else if (strKey == "--work-parent") {
            opt.strWorkParent = strValue;
        } else if (strKey == "--camsim") {
            opt.strCamsim = strValue;
        } else if (strKey == "--camlist") {
            opt.strCamlist = strValue;
        } else if (strKey == "--skin") {
            opt.strSkinDir = strValue;
        } else {
            strError = "unknown option " + strKey;
            return 1;
        }
        if (!bOk) {
            strError = "bad value for " + strKey + ": " + strValue;
            return 1;
        }
    }
    // Screenshot mode uses 6 cameras unless --cameras was given. Outside this mode --replay has no
    // effect.
    if (!opt.strShots.empty()) {
        // The demo's cameras, the scene rather than the clip.
        if (!bCamerasGiven)
            opt.nCameras = 6;
        opt.bReplay = bReplayGiven;
        // An explicit --cameras 3 with --shots is rejected here.
        if (opt.nCameras < 4) {
            strError = "screenshots need at least 4 cameras";
            return 1;
        }
    }
    return 0;
}
