#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wire/Errors.h"
#include "wire/Frame.h"

// Cuts a byte stream into frames as the bytes arrive. Feed never reads past the bytes it is given and
// stops consuming at the end of each whole frame, so the caller takes the frame and feeds the rest.
// A payload buffer is sized only after the header's length has been checked against the maximum, and
// it never grows beyond that length. Errors are final: the stream can not be trusted any more and the
// connection must be closed (or Reset called for a fresh stream).
//
//   while (nSize > 0) {
//       size_t nUsed = 0;
//       if (int r = reader.Feed(p, nSize, &nUsed)) return r;   // bad magic, version, oversize
//       p += nUsed; nSize -= nUsed;
//       if (reader.HasFrame()) Handle(reader.TakeFrame());
//   }
namespace wire {

class CFrameReader {
public:
    explicit CFrameReader(uint32_t nMaxPayload = kMaxPayload);

    // Consumes at most nSize bytes, up to the end of the next whole frame, and reports in *pnUsed how
    // many. Returns WIRE_OK, or WIRE_ERR_BAD_MAGIC / WIRE_ERR_BAD_VERSION / WIRE_ERR_OVERSIZE as soon as
    // the header shows it (the offending bytes count as used), or WIRE_ERR_STATE when a completed frame
    // was not taken yet. After an error every call returns that error again.
    int Feed(const uint8_t* pData, size_t nSize, size_t* pnUsed);

    bool HasFrame() const { return m_bFrameReady; }
    // Hands over the completed frame (an empty frame when none is ready); the reader then waits for
    // the next header.
    CFrame TakeFrame();

    // Feeds all bytes and calls onFrame(CFrame&&) for each completed frame. WIRE_OK or the error.
    template <class F>
    int FeedAll(const uint8_t* pData, size_t nSize, F&& onFrame)
    {
        while (nSize > 0) {
            size_t nUsed = 0;
            const int r = Feed(pData, nSize, &nUsed);
            if (r != WIRE_OK) {
                return r;
            }
            pData += nUsed;
            nSize -= nUsed;
            if (HasFrame()) {
                onFrame(TakeFrame());
            }
        }
        return WIRE_OK;
    }

    int Error() const { return m_iError; }
    // Bytes of the frame being read that have arrived so far (header included).
    size_t Pending() const { return m_nHeaderFill + m_frame.vecPayload.size(); }
    uint32_t MaxPayload() const { return m_nMaxPayload; }
    void Reset();

private:
    int _check_header_prefix();
    void _grow_payload(size_t nNeeded);

    uint32_t m_nMaxPayload;
    uint8_t m_abyHeader[kFrameHeaderSize] = {};
    size_t m_nHeaderFill = 0;
    bool m_bFrameReady = false;
    int m_iError = WIRE_OK;
    CFrame m_frame;
};

}  // namespace wire
