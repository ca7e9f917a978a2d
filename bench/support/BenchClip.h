#pragma once
// The benchmark clip: 1920x1080 H.264 at 30 fps, a key frame a second, about 4 Mbit/s, libx264
// "veryfast", no B-frames, a moving picture with sensor-like noise so the bit rate is really spent.
// Encoding takes a while, so the clip is made once and kept beside the executable
// ("bench_media_1080p30_noise_<frames>.vmb"); every benchmark of the build shares it.
#include "MediaSupport.h"

#include <string>
#include <vector>

namespace bench {

constexpr int kClipWidth = 1920;
constexpr int kClipHeight = 1080;
constexpr int kClipFps = 30;

// The clip of nFrames (30..3000) access units, loaded from the kept file or made and kept. Prints a
// line while it encodes. Empty when it could neither be read nor made.
std::vector<mediatest::CEncodedFrame> LoadOrMakeClip(int nFrames);

// The access units one after the other, as an H.264 elementary stream (Annex B) file, which the
// virtual camera's replay reads. false when the file could not be written whole.
bool WriteAnnexB(const std::string& strPath, const std::vector<mediatest::CEncodedFrame>& vecFrames);

// The clip's bit rate at kClipFps, in Mbit/s.
double ClipMbps(const std::vector<mediatest::CEncodedFrame>& vecFrames);

// The folder of the running executable (no trailing "/"); "." when unknown.
std::string ExeDir();

}  // namespace bench
