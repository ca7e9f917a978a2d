/*
 * Renders one still frame of the classroom scene from the command line and writes it as a PPM
 * file. WantsSnapshot checks whether any argument begins with --snapshot; RunSnapshot then parses
 * every option, falls back to defaults for the rest, and only after the loop picks the view, so
 * --time also moves the tracking view. Drawing runs RenderScene first and DrawCaptions second, so
 * the captions lie over the finished scene. Exit codes are 0 written, 1 write failed and 2 bad
 * arguments.
 */
#include "media/SnapshotTool.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "media/ImageFile.h"
#include "media/Scene.h"
#include "model/TextCodec.h"
#include "model/WallClock.h"

namespace camsim {

namespace {

constexpr const char* kUsage =
    "usage: vantrel-camsim --snapshot OUT.ppm [--size WxH] [--view ptz|tracking|wide|recording]\n"
    "                      [--ptz PAN,TILT,ZOOM] [--time YYYY-MM-DDTHH:MM:SS] [--name TEXT] [--debug]\n"
    "  renders one frame of the classroom scene (PAN/TILT in centidegrees, ZOOM 0..16384) and exits\n";

// Splits str at cSep into exactly nCount integers, each parsed by ParseInt within llMin..llMax.
// Trace of "1920x1080" with nCount 2: "1920" ends at index 4 and nStart becomes 5, then "1080"
// runs to the end and nStart becomes 10, past the size of 9, so it returns true. For "1920x1080x5"
// the loop stops after two values with nStart 10, which is not past the size of 11, so the extra
// part is rejected.
bool _numbers(const std::string& str, char cSep, std::vector<int64_t>& vec, size_t nCount, int64_t llMin,
              int64_t llMax)
{
    vec.clear();
    size_t nStart = 0;
    while (nStart <= str.size() && vec.size() < nCount) {
        size_t nEnd = str.find(cSep, nStart);
        if (nEnd == std::string::npos) {
            nEnd = str.size();
        }
        int64_t ll = 0;
        if (!ParseInt(str.substr(nStart, nEnd - nStart), llMin, llMax, ll)) {
            return false;
        }
        vec.push_back(ll);
        nStart = nEnd + 1;
    }
    return vec.size() == nCount && nStart > str.size();
}

}  // namespace

bool WantsSnapshot(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        // A prefix compare of 10 characters, so any argument that starts with --snapshot counts.
        if (argv[i] != nullptr && std::strncmp(argv[i], "--snapshot", 10) == 0) {
            return true;
        }
    }
    return false;
}

int RunSnapshot(int argc, const char* const* argv)
{
    std::string strOut;
    int iWidth = 1920, iHeight = 1080;
    std::string strView = "ptz";
    CPtzPosition pos;
    const auto now = std::chrono::system_clock::now();
    const std::time_t tNow = std::chrono::system_clock::to_time_t(now);
    std::tm tmLocal{};
    localtime_r(&tNow, &tmLocal);
    // tm_gmtoff is the local offset east of UTC in seconds, so dTime counts local wall-clock
    // seconds, the same clock --time sets through Compose.
    double dTime = static_cast<double>(tNow + tmLocal.tm_gmtoff);
    CSceneText text;
    text.strName = "Room 101";
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i] ? argv[i] : "";
        if (strArg == "--debug") {
            text.bDebug = true;
            continue;
        }
        // Every option except --debug takes the next argument as its value and skips it, so a
        // value is never read as an option.
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
            std::fprintf(stderr, "vantrel-camsim: %s needs a value\n%s", strArg.c_str(), kUsage);
            return 2;
        }
        const std::string strValue = argv[++i];
        std::vector<int64_t> vec;
        bool bOk = true;
        if (strArg == "--snapshot") {
            strOut = strValue;
        } else if (strArg == "--size") {
            // Both numbers share the 16..3840 range, and the height gets the tighter 2160 cap
            // afterwards.
            bOk = _numbers(strValue, 'x', vec, 2, 16, 3840) && vec[1] <= 2160;
            if (bOk) {
                iWidth = static_cast<int>(vec[0]);
                iHeight = static_cast<int>(vec[1]);
            }
        } else if (strArg == "--view") {
            bOk = strValue == "ptz" || strValue == "tracking" || strValue == "wide" || strValue == "recording";
            strView = strValue;
        } else if (strArg == "--ptz") {
            bOk = _numbers(strValue, ',', vec, 3, -17000, 17000) && vec[1] >= kTiltMin && vec[1] <= kTiltMax &&
                  vec[2] >= 0 && vec[2] <= kZoomMax;
            if (bOk) {
                pos.dPan = static_cast<double>(vec[0]);
                pos.dTilt = static_cast<double>(vec[1]);
                pos.dZoom = static_cast<double>(vec[2]);
            }
        } else if (strArg == "--time") {
            CWallTime t;
            bOk = ParseWallTime(strValue, t);
            dTime = static_cast<double>(Compose(t));
        } else if (strArg == "--name") {
            text.strName = strValue;
        } else {
            bOk = false;
        }
        if (!bOk) {
            std::fprintf(stderr, "vantrel-camsim: bad %s '%s'\n%s", strArg.c_str(), strValue.c_str(), kUsage);
            return 2;
        }
    }
    if (strOut.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The PTZ view is the default; the other three names replace it, and by this point --view has
    // only accepted one of those four names.
    CSceneView view = ViewFromPtz(pos);
    if (strView == "tracking") {
        view = TrackingView(dTime);
    } else if (strView == "wide") {
        view = WideView();
    } else if (strView == "recording") {
        view = RecordingView();
    }
    CPicture pic(iWidth, iHeight);
    RenderScene(pic, view, dTime, text);
    DrawCaptions(pic, dTime, text);
    if (WritePpm(strOut, pic) != 0) {
        std::fprintf(stderr, "vantrel-camsim: can not write %s\n", strOut.c_str());
        return 1;
    }
    std::printf("vantrel-camsim: wrote %s (%dx%d)\n", strOut.c_str(), pic.Width(), pic.Height());
    return 0;
}

}  // namespace camsim
