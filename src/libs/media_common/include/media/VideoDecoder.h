#pragma once
// CVideoDecoder: H.264 / H.265 access units into pictures, with libavcodec, tuned for live video.
//
// Low delay: AV_CODEC_FLAG_LOW_DELAY and one decoding thread (thread_count = 1, no frame threads),
// so every access unit comes out as its picture at once instead of after a frame-thread pipeline of
// one frame per thread. Parallel work comes from the streams: each stream decodes on its own thread.
//
// Damaged input never reaches the screen on purpose: when the decoder refuses an access unit or marks
// its picture corrupt, the decoder waits for the next key picture (IDR / IRAP), flushes and goes on
// from there. A codec change (H.264 <-> H.265) opens a new decoder.
//
// One thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "media/DecoderParts.h"

struct AVFrame;

namespace media {

class CVideoDecoder {
public:
    // What Decode did with an access unit.
    enum Result : int {
        kDecoded = 0,        // accepted (zero or more pictures came out)
        kWaitingForKey = 1,  // skipped: the decoder waits for a key picture
        kRefused = 2,        // the decoder refused it (damaged); it now waits for a key picture
        kNoDecoder = 3,      // unknown codec, or the decoder could not be opened
        kBadInput = 4,       // null, empty or oversized
    };
    using PictureFn = std::function<void(AVFrame*)>;

    CVideoDecoder();
    ~CVideoDecoder();
    CVideoDecoder(const CVideoDecoder&) = delete;
    CVideoDecoder& operator=(const CVideoDecoder&) = delete;

    // iCodec: kCodecH264 or kCodecH265. fnPicture gets every good picture; the frame is the
    // decoder's, valid during the call (take a reference to keep it).
    int Decode(const uint8_t* pData, size_t nSize, int iCodec, const PictureFn& fnPicture);
    // Forgets the stream: the next unit must be a key picture.
    void Reset();

    long long Refused() const { return m_llRefused; }
    long long Skipped() const { return m_llSkipped; }
    long long Pictures() const { return m_llPictures; }

private:
    bool _open(int iCodec);
    void _close();
    int _receive(const PictureFn& fnPicture);

    CDecoderParts m_parts;
    int m_iCodec = 0;
    bool m_bWaitKey = true;
    long long m_llRefused = 0;
    long long m_llSkipped = 0;
    long long m_llPictures = 0;
};

}  // namespace media
