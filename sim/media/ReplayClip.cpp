/*
 * Reads an H.264 Annex B file into memory, refusing any file over kMaxFileBytes, and lets
 * libavcodec's parser cut it into access units, each stored with a key flag. A key unit that
 * carries no SPS of its own gets the latest SPS and PPS seen earlier in the file put in front of
 * it. The picture size is the first size the parser reports. The frame rate is the caller's, or
 * else the codec context's rate when it lies within 1..120. NextKey gives a looping reader a key
 * unit to start from, wrapping past the end.
 */
#include "media/ReplayClip.h"

#include <cstdio>

#include "media/Av.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace camsim {

namespace {

// Byte range of one NAL unit's payload: nStart is its header byte and nEnd is exclusive.
struct CNal {
    size_t nStart;  // first byte after the start code
    size_t nEnd;
};

// NAL units of an Annex B buffer.
std::vector<CNal> _nals(const std::vector<uint8_t>& vec)
{
    // Looks for three-byte start codes 00 00 01; a four-byte code is covered because its leading
    // zero is trimmed from the previous unit. Bytes before the first start code are not reported.
    std::vector<CNal> out;
    const size_t n = vec.size();
    size_t i = 0;
    size_t nBegin = SIZE_MAX;
    while (i + 3 <= n) {
        if (vec[i] == 0 && vec[i + 1] == 0 && vec[i + 2] == 1) {
            if (nBegin != SIZE_MAX) {
                size_t e = i;
                // For example "... AB 00 00 00 01" ends the previous unit just after AB.
                while (e > nBegin && vec[e - 1] == 0) {
                    --e;  // zero bytes before the start code belong to it
                }
                out.push_back(CNal{nBegin, e});
            }
            i += 3;
            nBegin = i;
        } else {
            ++i;
        }
    }
    // A start code in the last three bytes leaves nBegin == n, and no empty unit is added.
    if (nBegin != SIZE_MAX && nBegin < n) {
        out.push_back(CNal{nBegin, n});
    }
    return out;
}

void _append_nal(std::vector<uint8_t>& vec, const uint8_t* p, size_t n)
{
    // Uses a four-byte start code so the prepended units keep the Annex B form.
    static constexpr uint8_t kStart[] = {0, 0, 0, 1};
    vec.insert(vec.end(), kStart, kStart + 4);
    vec.insert(vec.end(), p, p + n);
}

}  // namespace

int CReplayClip::NextKey(size_t i) const
{
    const size_t n = m_vecUnits.size();
    for (size_t k = 0; k < n; ++k) {
        // Wraps with the modulo, so with keys at 0 and 5 out of 10 units NextKey(7) returns 0. An
        // empty clip skips the loop, so there is no modulo by zero.
        const size_t j = (i + k) % n;
        if (m_vecUnits[j].bKey) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

int CReplayClip::Load(const std::string& strPath, double dFps, std::shared_ptr<const CReplayClip>& pOut,
                      std::string& strError)
{
    InitAv();
    std::FILE* f = std::fopen(strPath.c_str(), "rb");
    if (f == nullptr) {
        strError = "can not open " + strPath;
        return 1;
    }
    std::vector<uint8_t> vecFile;
    uint8_t ab[65536];
    size_t n = 0;
    while ((n = std::fread(ab, 1, sizeof(ab), f)) > 0) {
        // Checked before appending, so the buffer never grows past the limit.
        if (vecFile.size() + n > kMaxFileBytes) {
            std::fclose(f);
            strError = strPath + " is larger than 1 GiB";
            return 1;
        }
        vecFile.insert(vecFile.end(), ab, ab + n);
    }
    // The read loop stops on end of file and on error alike; ferror tells the two apart.
    const bool bError = std::ferror(f) != 0;
    std::fclose(f);
    if (bError) {
        strError = "can not read " + strPath;
        return 1;
    }

    auto pClip = std::make_shared<CReplayClip>();
    const AVCodec* pCodec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecParserContext* pParser = av_parser_init(AV_CODEC_ID_H264);
    AVCodecContext* pCtx = pCodec ? avcodec_alloc_context3(pCodec) : nullptr;
    if (pParser == nullptr || pCtx == nullptr) {
        av_parser_close(pParser);
        avcodec_free_context(&pCtx);
        strError = "libavcodec has no H.264 parser";
        return 2;
    }
    std::vector<uint8_t> vecSps, vecPps;
    // Copies one parsed unit and scans its NALs. The low five bits of the header byte give the
    // type: 7 is SPS, 8 is PPS and 5 is an IDR slice. SPS and PPS are remembered across units for
    // later prepending.
    auto take = [&](const uint8_t* p, int iSize) {
        CReplayUnit unit;
        unit.vecData.assign(p, p + iSize);
        bool bHasSps = false, bIdr = false;
        for (const CNal& nal : _nals(unit.vecData)) {
            if (nal.nEnd <= nal.nStart) {
                continue;
            }
            const int iType = unit.vecData[nal.nStart] & 0x1F;
            const uint8_t* q = unit.vecData.data() + nal.nStart;
            const size_t nLen = nal.nEnd - nal.nStart;
            if (iType == 7) {
                vecSps.assign(q, q + nLen);
                bHasSps = true;
            } else if (iType == 8) {
                vecPps.assign(q, q + nLen);
            } else if (iType == 5) {
                bIdr = true;
            }
        }
        // The parser's own key_frame flag also counts, so units marked key by the parser without
        // an IDR NAL are kept as keys too.
        unit.bKey = bIdr || pParser->key_frame == 1;
        // Only the SPS is checked in the unit itself. A key unit that comes before any SPS in the
        // file stays as it is.
        if (unit.bKey && !bHasSps && !vecSps.empty() && !vecPps.empty()) {
            std::vector<uint8_t> vec;
            _append_nal(vec, vecSps.data(), vecSps.size());
            _append_nal(vec, vecPps.data(), vecPps.size());
            vec.insert(vec.end(), unit.vecData.begin(), unit.vecData.end());
            unit.vecData = std::move(vec);
        }
        // The first size the parser reports wins; later size changes are ignored.
        if (pClip->m_iWidth == 0 && pParser->width > 0 && pParser->height > 0) {
            pClip->m_iWidth = pParser->width;
            pClip->m_iHeight = pParser->height;
        }
        pClip->m_vecUnits.push_back(std::move(unit));
    };
    const uint8_t* p = vecFile.data();
    size_t nLeft = vecFile.size();
    while (nLeft > 0) {
        uint8_t* pUnit = nullptr;
        int iUnit = 0;
        // Feeds at most 1 MiB per call so the length fits in an int.
        const int iChunk = static_cast<int>(std::min<size_t>(nLeft, 1 << 20));
        const int iUsed = av_parser_parse2(pParser, pCtx, &pUnit, &iUnit, p, iChunk, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        // On a parser error, parsing stops and the units taken so far are kept.
        if (iUsed < 0) {
            break;
        }
        // The parser may consume less than it was given; the loop goes on with the rest.
        p += iUsed;
        nLeft -= static_cast<size_t>(iUsed);
        if (iUnit > 0) {
            take(pUnit, iUnit);
        }
    }
    for (;;) {
        uint8_t* pUnit = nullptr;
        int iUnit = 0;
        // Passing no input flushes the parser's buffered last unit; this repeats until nothing
        // more comes out.
        av_parser_parse2(pParser, pCtx, &pUnit, &iUnit, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (iUnit <= 0) {
            break;
        }
        take(pUnit, iUnit);
    }
    // Read before the context is freed.
    const AVRational rate = pCtx->framerate;
    av_parser_close(pParser);
    avcodec_free_context(&pCtx);

    if (pClip->m_vecUnits.empty() || pClip->NextKey(0) < 0) {
        strError = strPath + ": no H.264 key frame found";
        return 2;
    }
    // Both checks return 2, the same code as a missing parser.
    if (pClip->m_iWidth <= 0 || pClip->m_iHeight <= 0 || pClip->m_iWidth > 3840 || pClip->m_iHeight > 2160) {
        strError = strPath + ": no picture size up to 3840x2160 found";
        return 2;
    }
    // The caller's rate wins, then a plausible stream rate (30000/1001 gives about 29.97), else
    // the default of 25 stays.
    if (dFps > 0) {
        pClip->m_dFps = dFps;
    } else if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 120) {
        pClip->m_dFps = av_q2d(rate);
    }
    pOut = std::move(pClip);
    return 0;
}

}  // namespace camsim
