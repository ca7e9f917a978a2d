/*
 * Builds each model's encoder capability lists and checks stream and audio settings against them.
 * EncoderCaps builds a model's lists on first use and keeps them in a static map keyed by the
 * model key. DefaultStream, ApplyStreamWrite and CheckAudioWrite all read from that cached set, so
 * a default or an accepted write only ever uses values the lists offer. Resolution and frame-rate
 * values here are codes: ResolutionSize and FrameRateFps turn them into pixels and frames per
 * second.
 */
#include "model/StreamCaps.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace camsim {

namespace {

// Each value matches a case of ResolutionSize, e.g. 4 gives 3840 by 2160.
const COption kRes4K{4, "4K(3840*2160)", "4K(3840*2160)"};
const COption kRes1080{3, "1080P(1920*1080)", "1080P(1920*1080)"};
const COption kRes720{2, "HD720P(1280*720)", "HD720P(1280*720)"};
const COption kResD1{1, "D1(720*480)", "D1(720*480)"};
const COption kResQvga{0, "QVGA(320*240)", "QVGA(320*240)"};

COption _fps(int32_t iCode, const char* pszName)
{
    return COption{iCode, pszName, pszName};
}

std::vector<COption> _main_rates()
{
    return {_fps(8, "15fps"), _fps(11, "20fps"), _fps(13, "25fps"), _fps(14, "30fps"), _fps(15, "50fps"),
            _fps(16, "60fps")};
}

std::vector<COption> _sub_rates()
{
    return {_fps(6, "10fps"), _fps(8, "15fps"), _fps(13, "25fps"), _fps(14, "30fps")};
}

std::vector<COption> _small_rates()
{
    return {_fps(1, "1fps"), _fps(6, "10fps"), _fps(8, "15fps"), _fps(13, "25fps")};
}

// Channels are taken in the order main, sub, third, fourth, and iStreams is clamped to 1..4, so a
// model with iStreams 0 still gets the main stream and one with 7 gets all four. Only a b4K model
// offers 4K, and only on the main stream.
CEncoderCaps _build(const CModelInfo& model)
{
    CEncoderCaps caps;
    // Positional fields: no resolutions yet (filled below), then frame rates, video sources (only
    // main has any), and bit rates of 16384 kbit/s maximum and 32 minimum.
    CChannelCaps main{"Main Stream", "主码流", {}, _main_rates(),
                      {{0, "Foreground", "前景"}, {1, "Middle", "中景"}}, 16384, 32};
    if (model.b4K) {
        main.vecResolutions.push_back(kRes4K);
    }
    main.vecResolutions.push_back(kRes1080);
    main.vecResolutions.push_back(kRes720);
    CChannelCaps sub{"Sub Stream", "子码流", {kRes720, kResD1, kResQvga}, _sub_rates(), {}, 8192, 32};
    CChannelCaps third{"Third Stream", "第三码流", {kRes1080, kRes720, kResD1}, _sub_rates(), {}, 8192, 32};
    CChannelCaps fourth{"Fourth Stream", "第四码流", {kResD1, kResQvga}, _small_rates(), {}, 2048, 32};
    const CChannelCaps* apAll[] = {&main, &sub, &third, &fourth};
    const int iStreams = std::clamp(model.iStreams, 1, 4);
    for (int i = 0; i < iStreams; ++i) {
        caps.vecChannels.push_back(*apAll[i]);
    }
    caps.vecCodings = {{WIRE_VIDEO_H264, "H264", "H264"}, {2, "H265", "H265"}};
    caps.vecProfiles = {{0, "Baseline", "Baseline"}, {1, "Main", "Main"}, {2, "High", "High"}};
    caps.vecRateTypes = {{0, "CBR", "定码率"}, {1, "VBR", "变码率"}, {2, "ARB", "ARB"}};
    caps.vecAudioInputs = {{1, "MicIn", "MicIn"}, {2, "LineIn", "LineIn"}};
    caps.vecSoundTypes = {{1, "Mono", "单声道"}, {2, "Stereo", "立体声"}};
    caps.vecAudioEncodings = {{1, "AAC", "AAC"}, {2, "G711A", "G711A"}, {3, "G711U", "G711U"}};
    caps.vecAudioBitrates = {{1, "16kbps", "16kbps"},  {2, "32kbps", "32kbps"},  {3, "48kbps", "48kbps"},
                             {4, "64kbps", "64kbps"},  {5, "96kbps", "96kbps"},  {6, "112kbps", "112kbps"},
                             {7, "128kbps", "128kbps"}, {8, "144kbps", "144kbps"}};
    caps.vecSampleRates = {{1, "8kHz", "8kHz"},   {2, "16kHz", "16kHz"},   {3, "24kHz", "24kHz"},
                           {4, "32kHz", "32kHz"}, {5, "44.1kHz", "44.1kHz"}, {6, "48kHz", "48kHz"}};
    return caps;
}

}  // namespace

const CEncoderCaps& EncoderCaps(const CModelInfo& model)
{
    // Built once per model and never changed afterwards, so readers need no lock after the lookup.
    static std::mutex s_mtx;
    static std::map<std::string, CEncoderCaps> s_map;
    std::lock_guard<std::mutex> lock(s_mtx);
    // Models with the same key share the first set built for that key. std::map never moves its
    // nodes on insert, so references handed out earlier stay valid.
    auto it = s_map.find(model.pszKey);
    if (it == s_map.end()) {
        it = s_map.emplace(model.pszKey, _build(model)).first;
    }
    return it->second;
}

bool ResolutionSize(int32_t iValue, int& iWidth, int& iHeight)
{
    switch (iValue) {
    case 0: iWidth = 320; iHeight = 240; return true;
    case 1: iWidth = 720; iHeight = 480; return true;
    case 2: iWidth = 1280; iHeight = 720; return true;
    case 3: iWidth = 1920; iHeight = 1080; return true;
    case 4: iWidth = 3840; iHeight = 2160; return true;
    default: return false;
    }
}

int FrameRateFps(int32_t iCode)
{
    // The code indexes the table directly: code 13 gives 25 and code 14 gives 30, matching the
    // "25fps" and "30fps" labels in the rate lists.
    static constexpr int kFps[] = {25, 1, 2, 4, 6, 8, 10, 12, 15, 16, 18, 20, 22, 25, 30, 50, 60};
    return (iCode >= 0 && iCode <= 16) ? kFps[iCode] : 0;
}

bool HasOption(const std::vector<COption>& vec, int32_t iValue)
{
    return std::any_of(vec.begin(), vec.end(), [iValue](const COption& o) { return o.iValue == iValue; });
}

StreamSettings DefaultStream(const CModelInfo& model, int iStream)
{
    // Indexed by stream number: stream 0 asks for value 3 (1080P) at 4096 kbit/s, and stream 3
    // asks for value 0 (QVGA) at 256 kbit/s.
    static constexpr int32_t kRes[] = {3, 2, 1, 0};
    static constexpr int32_t kRate[] = {4096, 1024, 512, 256};
    const CEncoderCaps& caps = EncoderCaps(model);
    StreamSettings st{};
    st.iStream = iStream;
    // Clamping keeps the table index in range for any iStream. A stream the model lacks gets no
    // channel, and its resolution is then left unchecked.
    const size_t n = static_cast<size_t>(std::clamp(iStream, 0, 3));
    const CChannelCaps* pCh = static_cast<size_t>(iStream) < caps.vecChannels.size()
                                  ? &caps.vecChannels[static_cast<size_t>(iStream)]
                                  : nullptr;
    st.iResolution = kRes[n];
    // If the channel does not offer the preferred resolution, its last listed one is used instead.
    // With the lists built above, each channel already offers its preferred value.
    if (pCh && !HasOption(pCh->vecResolutions, st.iResolution)) {
        st.iResolution = pCh->vecResolutions.back().iValue;
    }
    st.iRateControl = 0;
    st.iMaxBitrate = kRate[n];
    // Code 13 is in the main, sub and small rate lists, so the default is valid on every channel.
    st.iFrameRate = 13;
    st.iKeyInterval = 25;
    st.iCodingType = 1;
    st.iEncodeProfile = 2;
    st.iVideoSource = 0;
    return st;
}

AudioSettings DefaultAudio()
{
    AudioSettings st{};
    st.iChannels = 1;
    st.iEncoding = 1;
    st.iSampleRate = 2;
    st.iBitrate = 4;
    st.iInput = 1;
    st.iVolume = 50;
    return st;
}

bool ApplyStreamWrite(const CModelInfo& model, const StreamSettings& in, StreamSettings& applied)
{
    const CEncoderCaps& caps = EncoderCaps(model);
    // A stream the model lacks is refused, e.g. stream 2 on a model with two streams.
    if (in.iStream < 0 || static_cast<size_t>(in.iStream) >= caps.vecChannels.size()) {
        return false;
    }
    const CChannelCaps& ch = caps.vecChannels[static_cast<size_t>(in.iStream)];
    StreamSettings out = in;
    // The rewrite happens before the check, so coding type 0 passes exactly when coding type 1
    // would.
    if (out.iCodingType == 0) {
        out.iCodingType = 1;
    }
    if (!HasOption(ch.vecResolutions, out.iResolution) || !HasOption(ch.vecFrameRates, out.iFrameRate) ||
        !HasOption(caps.vecRateTypes, out.iRateControl) || !HasOption(caps.vecCodings, out.iCodingType) ||
        !HasOption(caps.vecProfiles, out.iEncodeProfile)) {
        return false;
    }
    // A channel with no video-source list accepts only source 0.
    if (ch.vecVideoSources.empty()) {
        if (out.iVideoSource != 0) {
            return false;
        }
    } else if (!HasOption(ch.vecVideoSources, out.iVideoSource)) {
        return false;
    }
    // A non-positive rate is refused. A positive one is clamped to the channel's range, so 20000
    // on the main stream becomes 16384 and 10 becomes 32.
    if (out.iMaxBitrate <= 0) {
        return false;
    }
    out.iMaxBitrate = std::clamp(out.iMaxBitrate, ch.iMinBitrate, ch.iMaxBitrate);
    // A key interval of 0 becomes 1 and 300 becomes 255. Nothing is written to applied unless
    // every check passed.
    out.iKeyInterval = std::clamp(out.iKeyInterval, 1, 255);
    applied = out;
    return true;
}

bool CheckAudioWrite(const CModelInfo& model, const AudioSettings& in)
{
    const CEncoderCaps& caps = EncoderCaps(model);
    // Every enumerated field must be offered, and the volume must be 0..100 inclusive.
    return HasOption(caps.vecSoundTypes, in.iChannels) && HasOption(caps.vecAudioEncodings, in.iEncoding) &&
           HasOption(caps.vecSampleRates, in.iSampleRate) && HasOption(caps.vecAudioBitrates, in.iBitrate) &&
           HasOption(caps.vecAudioInputs, in.iInput) && in.iVolume >= 0 && in.iVolume <= 100;
}

}  // namespace camsim
