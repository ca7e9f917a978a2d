/*
 * Keeps the benchmark clip in a small binary file beside the executable and rebuilds it with the
 * H.264 encoder when the file is missing, unreadable or holds a different number of units.
 * LoadOrMakeClip derives the file name from ExeDir and the clamped frame count, tries _load, and
 * on failure encodes the clip and stores it with _save. The file records only each unit's key flag
 * and bytes; size is always taken from the shared clip constants. WriteAnnexB and ClipMbps work on
 * any vector of units, such as the one LoadOrMakeClip returns.
 */
#include "BenchClip.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace bench {

namespace {

// The kept file: "VMB1", u32 count, then per unit u8 key, u32 length, the bytes.
constexpr char kMagic[4] = {'V', 'M', 'B', '1'};
// A count of zero or above this limit makes the whole file count as unreadable, so it is encoded
// again.
constexpr uint32_t kMaxUnits = 100000;
// Each unit must hold 1 byte to 8 MiB; the length is read in the host's byte order, the same order
// _save writes it in.
constexpr uint32_t kMaxUnitBytes = 8u * 1024u * 1024u;

bool _load(const std::string& strPath, std::vector<mediatest::CEncodedFrame>& vecFrames)
{
    std::ifstream file(strPath, std::ios::binary);
    char abyMagic[4] = {};
    uint32_t nCount = 0;
    if (!file.read(abyMagic, 4) || std::memcmp(abyMagic, kMagic, 4) != 0 ||
        !file.read(reinterpret_cast<char*>(&nCount), 4) || nCount == 0 || nCount > kMaxUnits) {
        return false;
    }
    // Cleared only after the header checks pass; a unit that fails later leaves the units read so
    // far in vecFrames, with false returned.
    vecFrames.clear();
    for (uint32_t i = 0; i < nCount; ++i) {
        uint8_t byKey = 0;
        uint32_t nLength = 0;
        if (!file.read(reinterpret_cast<char*>(&byKey), 1) || !file.read(reinterpret_cast<char*>(&nLength), 4) ||
            nLength == 0 || nLength > kMaxUnitBytes) {
            return false;
        }
        mediatest::CEncodedFrame frame;
        frame.bKey = byKey != 0;
        // The file stores no picture size, so every unit gets the fixed clip size.
        frame.iWidth = kClipWidth;
        frame.iHeight = kClipHeight;
        frame.vecData.resize(nLength);
        if (!file.read(reinterpret_cast<char*>(frame.vecData.data()), nLength)) {
            return false;
        }
        vecFrames.push_back(std::move(frame));
    }
    return true;
}

bool _save(const std::string& strPath, const std::vector<mediatest::CEncodedFrame>& vecFrames)
{
    // Written aside and renamed, so a benchmark stopped half-way leaves no cut-off clip.
    const std::string strTemp = strPath + ".part";
    {
        // Truncated so that a .part file left over from an earlier run is overwritten.
        std::ofstream file(strTemp, std::ios::binary | std::ios::trunc);
        const uint32_t nCount = static_cast<uint32_t>(vecFrames.size());
        file.write(kMagic, 4);
        file.write(reinterpret_cast<const char*>(&nCount), 4);
        for (const mediatest::CEncodedFrame& f : vecFrames) {
            const uint8_t byKey = f.bKey ? 1 : 0;
            const uint32_t nLength = static_cast<uint32_t>(f.vecData.size());
            file.write(reinterpret_cast<const char*>(&byKey), 1);
            file.write(reinterpret_cast<const char*>(&nLength), 4);
            file.write(reinterpret_cast<const char*>(f.vecData.data()), nLength);
        }
        // The flush result stands for every write before it; the stream closes at the end of this
        // block, before the rename.
        if (!file.flush()) {
            return false;
        }
    }
    // The rename replaces any older clip of the same name only once the new one is complete.
    return std::rename(strTemp.c_str(), strPath.c_str()) == 0;
}

}  // namespace

std::string ExeDir()
{
    char szPath[4096] = {};
    // readlink writes no terminating zero, so only the n bytes it reports are used.
    const ssize_t n = ::readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    if (n <= 0) {
        return ".";
    }
    std::string strPath(szPath, static_cast<size_t>(n));
    const size_t nSlash = strPath.rfind('/');
    // "/opt/b/x" gives "/opt/b"; a path with no slash, or with only the leading one such as "/x",
    // gives ".".
    return nSlash == std::string::npos || nSlash == 0 ? std::string(".") : strPath.substr(0, nSlash);
}

std::vector<mediatest::CEncodedFrame> LoadOrMakeClip(int nFrames)
{
    // Clamped to 30..3000, so 10 becomes 30 and 5000 becomes 3000; the clamped count is part of
    // the file name.
    nFrames = std::max(30, std::min(3000, nFrames));
    const std::string strPath = ExeDir() + "/bench_media_1080p30_noise_" + std::to_string(nFrames) + ".vmb";
    std::vector<mediatest::CEncodedFrame> vecFrames;
    // A file that reads cleanly but holds another number of units is encoded again.
    if (_load(strPath, vecFrames) && static_cast<int>(vecFrames.size()) == nFrames) {
        return vecFrames;
    }
    std::printf("making %s (libx264, once) ...\n", strPath.c_str());
    std::fflush(stdout);
    mediatest::CEncodeOptions options;
    options.pszPreset = "veryfast";
    options.iBitrateKbps = 4000;
    options.iThreads = 2;
    options.bNoise = true;
    vecFrames = mediatest::EncodeH264(kClipWidth, kClipHeight, nFrames, kClipFps, kClipFps, 0, options);
    // An empty encode is not stored. A failed save only warns, and the clip is still returned.
    if (!vecFrames.empty() && !_save(strPath, vecFrames)) {
        std::fprintf(stderr, "could not keep the clip in %s (it is made again next time)\n", strPath.c_str());
    }
    return vecFrames;
}

bool WriteAnnexB(const std::string& strPath, const std::vector<mediatest::CEncodedFrame>& vecFrames)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    for (const mediatest::CEncodedFrame& f : vecFrames) {
        file.write(reinterpret_cast<const char*>(f.vecData.data()), static_cast<std::streamsize>(f.vecData.size()));
    }
    return static_cast<bool>(file.flush());
}

double ClipMbps(const std::vector<mediatest::CEncodedFrame>& vecFrames)
{
    if (vecFrames.empty()) {
        return 0;
    }
    size_t nBytes = 0;
    for (const mediatest::CEncodedFrame& f : vecFrames) {
        nBytes += f.vecData.size();
    }
    return static_cast<double>(nBytes) * 8.0 * kClipFps / static_cast<double>(vecFrames.size()) / 1e6;
}

}  // namespace bench
