/*
 * Muxes H.264 or H.265 access units, one per Write call with a millisecond time, into an MP4 file
 * through libavformat. Open creates the file. The first unit that holds parameter sets, a key
 * picture and a readable picture size creates the stream and writes the header; later units must
 * use the same codec. Each unit is held in m_pHeld until the next one arrives, because its
 * duration is the gap to that successor. A mux failure sets m_bFailed, after which every Write
 * fails, and Close deletes a file that received no units.
 */
#include "media/Mp4Writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <cstdio>
#include <cstring>

#include "media/FfmpegLog.h"
#include "media/FileUtil.h"
#include "media/NalUnits.h"

namespace media {

namespace {

// Stream time base: the MPEG 90 kHz clock.
constexpr int kTicksPerSecond = 90000;
// 90 ticks per millisecond, so timestamps stay in whole ticks.
constexpr int64_t kTicksPerMs = kTicksPerSecond / 1000;
// Duration of a unit whose successor never came and had no predecessor: one frame at 25 fps.
constexpr int64_t kDefaultDuration = kTicksPerSecond / 25;
// Write skips any unit larger than this.
constexpr size_t kMaxUnitBytes = 8u * 1024u * 1024u;

// Picture size from the parameter sets and slice header of a key unit. False when not found.
bool _picture_size(const uint8_t* pData, size_t nSize, int iCodec, int& iWidth, int& iHeight)
{
    const AVCodecID eId = iCodec == kCodecH265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
    AVCodecParserContext* pParser = av_parser_init(eId);
    const AVCodec* pCodec = avcodec_find_decoder(eId);
    AVCodecContext* pContext = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
    bool bFound = false;
    if (pParser != nullptr && pContext != nullptr) {
        // Complete-frames mode makes the parser take the whole buffer as one frame in a single
        // call.
        pParser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
        uint8_t* pOut = nullptr;
        int nOut = 0;
        av_parser_parse2(pParser, pContext, &pOut, &nOut, pData, static_cast<int>(nSize), AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        // The parser's reported size is preferred, and the context's size is the fallback.
        iWidth = pParser->width > 0 ? pParser->width : pContext->width;
        iHeight = pParser->height > 0 ? pParser->height : pContext->height;
        bFound = iWidth > 0 && iHeight > 0;
    }
    avcodec_free_context(&pContext);
    av_parser_close(pParser);
    return bFound;
}

}  // namespace

CMp4Writer::CMp4Writer()
{
    QuietFfmpegLog();
}

CMp4Writer::~CMp4Writer()
{
    Close();
}

// Opening while a file is already open first finishes that file as Close would.
int CMp4Writer::Open(const char* pszPath)
{
    if (IsOpen()) {
        Close();
    }
    if (pszPath == nullptr || pszPath[0] == '\0') {
        return kBadPath;
    }
    if (!MakeParentDirs(pszPath)) {
        return kCannotCreate;
    }
    AVFormatContext* pFormat = nullptr;
    if (avformat_alloc_output_context2(&pFormat, nullptr, "mp4", pszPath) < 0 || pFormat == nullptr) {
        return kCannotCreate;
    }
    if (avio_open(&pFormat->pb, pszPath, AVIO_FLAG_WRITE) < 0) {
        // The context is not yet stored in m_pFormat, so it is freed here directly.
        avformat_free_context(pFormat);
        return kCannotCreate;
    }
    m_pFormat = pFormat;
    m_pHeld = av_packet_alloc();
    if (m_pHeld == nullptr) {
        // _abandon closes the file handle and frees the context stored just above.
        _abandon();
        return kCannotCreate;
    }
    m_strPath = pszPath;
    m_iCodec = 0;
    m_pStream = nullptr;
    m_bHolding = false;
    m_bHeaderWritten = false;
    m_bFailed = false;
    // -1 lets a first unit at tick 0 pass the increasing-time check in Write unchanged.
    m_llLastTicks = -1;
    m_llLastDuration = 0;
    m_llWritten = 0;
    return kOk;
}

// Returns kSkipped when the unit cannot start the file, so the caller waits for a later key unit,
// and returns kMuxFailed for libavformat errors.
int CMp4Writer::_start(const uint8_t* pData, size_t nSize)
{
    const std::vector<uint8_t> vecParams = ParameterSets(pData, nSize, m_iCodec);
    int iWidth = 0;
    int iHeight = 0;
    if (vecParams.empty() || !HasKeyPicture(pData, nSize, m_iCodec) ||
        !_picture_size(pData, nSize, m_iCodec, iWidth, iHeight)) {
        return kSkipped;
    }
    m_pStream = avformat_new_stream(m_pFormat, nullptr);
    if (m_pStream == nullptr) {
        return kMuxFailed;
    }
    AVCodecParameters* pPar = m_pStream->codecpar;
    pPar->codec_type = AVMEDIA_TYPE_VIDEO;
    pPar->codec_id = m_iCodec == kCodecH265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
    pPar->width = iWidth;
    pPar->height = iHeight;
    // The zeroed padding is what libavcodec requires after extradata; it holds the parameter sets
    // in start-code form.
    pPar->extradata = static_cast<uint8_t*>(av_mallocz(vecParams.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (pPar->extradata == nullptr) {
        return kMuxFailed;
    }
    std::memcpy(pPar->extradata, vecParams.data(), vecParams.size());
    pPar->extradata_size = static_cast<int>(vecParams.size());
    if (m_iCodec == kCodecH265) {
        // Sets the H.265 sample entry tag to hvc1 explicitly instead of leaving the choice to the
        // muxer.
        pPar->codec_tag = MKTAG('h', 'v', 'c', '1');
    }
    // Packet timestamps in Write are given in these 90 kHz ticks.
    m_pStream->time_base = AVRational{1, kTicksPerSecond};
    if (avformat_write_header(m_pFormat, nullptr) < 0) {
        return kMuxFailed;
    }
    m_bHeaderWritten = true;
    return kOk;
}

int CMp4Writer::Write(const uint8_t* pData, size_t nSize, int64_t llTimeMs, int iCodec)
{
    if (!IsOpen()) {
        return kNotOpen;
    }
    if (m_bFailed) {
        return kMuxFailed;
    }
    if (pData == nullptr || nSize == 0 || nSize > kMaxUnitBytes || (iCodec != kCodecH264 && iCodec != kCodecH265)) {
        return kSkipped;
    }
    // Once the header is written, a unit of the other codec cannot join the stream and is skipped.
    if (m_bHeaderWritten && iCodec != m_iCodec) {
        return kSkipped;
    }
    if (!m_bHeaderWritten) {
        m_iCodec = iCodec;
        const int iStart = _start(pData, nSize);
        if (iStart != kOk) {
            if (iStart == kMuxFailed) {
                m_bFailed = true;
            }
            return iStart;
        }
        // The first written unit's time becomes tick 0.
        m_llFirstMs = llTimeMs;
    }
    // Example: a first unit at 1000 ms and this one at 1040 ms give 40 × 90 = 3600 ticks.
    int64_t llTicks = (llTimeMs - m_llFirstMs) * kTicksPerMs;
    // Times that do not increase are moved to one tick after the previous unit so dts stays
    // strictly increasing: a repeated 3600 becomes 3601.
    if (llTicks <= m_llLastTicks) {
        llTicks = m_llLastTicks + 1;
    }
    if (m_bHolding) {
        // The held unit's duration is the gap to this unit, for example 3600 - 0 = 3600 ticks.
        const int iHeld = _write_held(llTicks - m_llLastTicks);
        if (iHeld != kOk) {
            return iHeld;
        }
    }
    if (av_new_packet(m_pHeld, static_cast<int>(nSize)) < 0) {
        return kMuxFailed;
    }
    std::memcpy(m_pHeld->data, pData, nSize);
    m_pHeld->pts = llTicks;
    m_pHeld->dts = llTicks;
    m_pHeld->stream_index = m_pStream->index;
    // The key flag comes from the unit's own NAL types.
    if (HasKeyPicture(pData, nSize, m_iCodec)) {
        m_pHeld->flags |= AV_PKT_FLAG_KEY;
    }
    // This unit stays held until the next Write or Close gives it a duration.
    m_bHolding = true;
    m_llLastTicks = llTicks;
    return kOk;
}

int CMp4Writer::_write_held(int64_t llDurationTicks)
{
    m_pHeld->duration = llDurationTicks > 0 ? llDurationTicks : kDefaultDuration;
    // Kept so that Close can reuse it for the final unit.
    m_llLastDuration = m_pHeld->duration;
    // Cleared before writing, so a failed write leaves no unit held.
    m_bHolding = false;
    const int iWritten = av_write_frame(m_pFormat, m_pHeld);
    av_packet_unref(m_pHeld);
    if (iWritten < 0) {
        m_bFailed = true;
        return kMuxFailed;
    }
    ++m_llWritten;
    return kOk;
}

// The last held unit gets the previous unit's duration, or one 25 fps frame if there was none.
int CMp4Writer::Close()
{
    if (!IsOpen()) {
        return kNotOpen;
    }
    int iResult = kOk;
    if (m_bHolding) {
        iResult = _write_held(m_llLastDuration > 0 ? m_llLastDuration : kDefaultDuration);
    }
    // With no stream or no written packet, the file is abandoned and deleted, and kNothingWritten
    // replaces any earlier result.
    if (!m_bHeaderWritten || m_llWritten == 0) {
        _abandon();
        std::remove(m_strPath.c_str());
        return kNothingWritten;
    }
    // Trailer and close errors both report kMuxFailed, but the cleanup still runs.
    if (av_write_trailer(m_pFormat) < 0) {
        iResult = kMuxFailed;
    }
    if (avio_closep(&m_pFormat->pb) < 0) {
        iResult = kMuxFailed;
    }
    avformat_free_context(m_pFormat);
    m_pFormat = nullptr;
    m_pStream = nullptr;
    av_packet_free(&m_pHeld);
    return iResult;
}

// Releases the output without writing a trailer, and clears the held-unit state.
void CMp4Writer::_abandon()
{
    if (m_pFormat != nullptr) {
        avio_closep(&m_pFormat->pb);
        avformat_free_context(m_pFormat);
        m_pFormat = nullptr;
    }
    m_pStream = nullptr;
    av_packet_free(&m_pHeld);
    m_bHolding = false;
}

}  // namespace media
