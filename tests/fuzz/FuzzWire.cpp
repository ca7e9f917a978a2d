// Fuzz target for the camera protocol: the incremental frame reader, the datagram decoder, every
// payload check of the message table and every record and payload decoder. Besides not crashing, it
// checks two properties: a frame the reader yields re-encodes to exactly the bytes it came from, and
// whatever a decoder accepts encodes back to the same bytes.
//
// Input: byte 0 picks the chunk size the stream is fed in (1..64 bytes); the rest is the data.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "wire/FrameReader.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"

namespace {

using namespace wire;

[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz_wire: %s\n", pszWhat);
    std::abort();
}

void ExpectSameBytes(const std::vector<uint8_t>& vec, const uint8_t* pData, size_t nSize, const char* pszWhat)
{
    if (vec.size() != nSize || (nSize != 0 && std::memcmp(vec.data(), pData, nSize) != 0)) {
        Fail(pszWhat);
    }
}

template <class T>
void RoundTrip(const uint8_t* pData, size_t nSize)
{
    T msg{};
    if (DecodePayload(pData, nSize, msg) != WIRE_OK) {
        return;
    }
    std::vector<uint8_t> vec;
    if constexpr (std::is_same_v<decltype(EncodePayload(msg, vec)), int>) {
        if (EncodePayload(msg, vec) != WIRE_OK) {
            Fail("encoder refused what the decoder accepted");
        }
    } else {
        EncodePayload(msg, vec);
    }
    ExpectSameBytes(vec, pData, nSize, "payload round trip");
}

template <class... R>
void RoundTripRecords(TypeList<R...>, const uint8_t* pData, size_t nSize)
{
    // Each record on its own prefix of the input, so the fixed sizes are met often.
    (RoundTrip<R>(pData, std::min(nSize, sizeof(R))), ...);
}

void FuzzStream(const uint8_t* pData, size_t nSize, size_t nChunk)
{
    CFrameReader reader(64 * 1024);
    size_t nPos = 0;
    size_t nFrameStart = 0;
    while (nPos < nSize) {
        size_t nUsed = 0;
        const int r = reader.Feed(pData + nPos, std::min(nChunk, nSize - nPos), &nUsed);
        nPos += nUsed;
        if (r != WIRE_OK) {
            if (r != WIRE_ERR_BAD_MAGIC && r != WIRE_ERR_BAD_VERSION && r != WIRE_ERR_OVERSIZE) {
                Fail("unexpected reader error");
            }
            return;
        }
        if (!reader.HasFrame()) {
            if (nUsed == 0) {
                Fail("reader made no progress");
            }
            continue;
        }
        const CFrame frame = reader.TakeFrame();
        if (frame.vecPayload.size() != frame.stHeader.uPayloadSize || frame.vecPayload.size() > reader.MaxPayload()) {
            Fail("payload size differs from its header");
        }
        std::vector<uint8_t> vec;
        if (EncodeFrame(frame, vec) != WIRE_OK) {
            Fail("frame does not re-encode");
        }
        ExpectSameBytes(vec, pData + nFrameStart, nPos - nFrameStart, "frame round trip");
        nFrameStart = nPos;

        CheckFramePayload(frame);
        if (const MessageInfo* pInfo = FindMessage(frame.stHeader.uType)) {
            pInfo->pfnCheckRequest(frame.vecPayload.data(), frame.vecPayload.size());
            if (pInfo->pfnCheckAnswer) {
                pInfo->pfnCheckAnswer(frame.vecPayload.data(), frame.vecPayload.size());
            }
        }
    }
}

// What a reader makes of a byte stream: the frames it yields, re-encoded, and the error it stops on.
struct StreamOutcome {
    std::vector<std::vector<uint8_t>> vecFrames;
    int iError = WIRE_OK;
    bool operator==(const StreamOutcome&) const = default;
};

// Feeds the stream in two reads, split at nSplit, the way a socket may deliver it.
StreamOutcome ReadSplit(const uint8_t* pData, size_t nSize, size_t nSplit)
{
    StreamOutcome out;
    CFrameReader reader(64 * 1024);
    const size_t parts[2][2] = {{0, nSplit}, {nSplit, nSize}};
    for (const auto& part : parts) {
        size_t nPos = part[0];
        while (nPos < part[1]) {
            size_t nUsed = 0;
            const int r = reader.Feed(pData + nPos, part[1] - nPos, &nUsed);
            nPos += nUsed;
            if (r != WIRE_OK) {
                out.iError = r;
                return out;
            }
            if (reader.HasFrame()) {
                std::vector<uint8_t> vec;
                EncodeFrame(reader.TakeFrame(), vec);
                out.vecFrames.push_back(std::move(vec));
            } else if (nUsed == 0) {
                Fail("reader made no progress");
            }
        }
    }
    return out;
}

// Every split point of a read must give the same frames and the same error as one whole read.
void FuzzSplitPoints(const uint8_t* pData, size_t nSize)
{
    constexpr size_t kMaxSplitInput = 4096;  // keeps each input quadratic cost bounded
    if (nSize > kMaxSplitInput) {
        return;
    }
    const StreamOutcome whole = ReadSplit(pData, nSize, nSize);
    for (size_t nSplit = 0; nSplit < nSize; ++nSplit) {
        if (!(ReadSplit(pData, nSize, nSplit) == whole)) {
            Fail("a split read differs from the whole read");
        }
    }
}

void FuzzPayloads(const uint8_t* pData, size_t nSize)
{
    size_t nCount = 0;
    const MessageInfo* pTable = MessageTable(&nCount);
    for (size_t i = 0; i < nCount; ++i) {
        pTable[i].pfnCheckRequest(pData, nSize);
        if (pTable[i].pfnCheckAnswer) {
            pTable[i].pfnCheckAnswer(pData, nSize);
        }
    }
    RoundTripRecords(AllRecords{}, pData, nSize);
    RoundTrip<LoginHello>(pData, nSize);
    RoundTrip<LoginChallenge>(pData, nSize);
    RoundTrip<LoginProof>(pData, nSize);
    RoundTrip<LoginAccepted>(pData, nSize);
    RoundTrip<PasswordChange>(pData, nSize);
    RoundTrip<RecordDaysRequest>(pData, nSize);
    RoundTrip<RecordDays>(pData, nSize);
    RoundTrip<RecordHours>(pData, nSize);
    RoundTrip<RecordMinutesRequest>(pData, nSize);
    RoundTrip<RecordMinutes>(pData, nSize);
    RoundTrip<RecordTime>(pData, nSize);
    RoundTrip<StreamStarted>(pData, nSize);
    RoundTrip<MediaFrameView>(pData, nSize);
    RoundTrip<PlaybackEnd>(pData, nSize);
    RoundTrip<OsdSet>(pData, nSize);
    RoundTrip<UpgradeAccepted>(pData, nSize);
    RoundTrip<UpgradeDataView>(pData, nSize);
    RoundTrip<WifiReply>(pData, nSize);

    std::string strText;
    if (DecodeText(pData, nSize, kMaxNameBytes, strText) == WIRE_OK) {
        std::vector<uint8_t> vec;
        if (EncodeText(strText, kMaxNameBytes, vec) != WIRE_OK) {
            Fail("text encoder refused what the decoder accepted");
        }
        ExpectSameBytes(vec, pData, nSize, "text round trip");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1) {
        return 0;
    }
    const size_t nChunk = static_cast<size_t>(pData[0] % 64) + 1;
    ++pData;
    --nSize;

    FuzzStream(pData, nSize, nChunk);
    FuzzSplitPoints(pData, nSize);

    CFrame datagram;
    if (DecodeDatagram(pData, nSize, datagram) == WIRE_OK) {
        CheckFramePayload(datagram);
        // A datagram's payload is also a payload candidate for every decoder.
        FuzzPayloads(datagram.vecPayload.data(), datagram.vecPayload.size());
    }
    FuzzPayloads(pData, nSize);
    return 0;
}
