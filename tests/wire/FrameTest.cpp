/*
 * Tests the wire framing: EncodeFrame and CFrameWriter build frames of a fixed header plus
 * payload, and CFrameReader rebuilds them from a byte stream fed in chunks of any size. The reader
 * holds at most one finished frame: Feed stops once a frame is complete and refuses more input
 * until TakeFrame, while FeedAll hands each frame to a callback. Errors such as bad magic, bad
 * version and oversize persist until Reset, and the tests check how many bytes were consumed when
 * each is reported. DecodeDatagram handles one frame per buffer, and CFrameWriter's queue is
 * drained through Data, Size and Consume.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "wire/FrameReader.h"
#include "wire/FrameWriter.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

namespace {

using namespace wire;

// Bytes bySeed, bySeed + 1, … wrapping at 256, so dropped or reordered bytes show up in the
// content: Payload(4, 254) is 254, 255, 0, 1.
std::vector<uint8_t> Payload(size_t n, uint8_t bySeed)
{
    std::vector<uint8_t> vec(n);
    std::iota(vec.begin(), vec.end(), bySeed);
    return vec;
}

// An encode failure is recorded as non-fatal, and whatever was written is returned.
std::vector<uint8_t> Frame(const CFrameHeader& header, const std::vector<uint8_t>& vecPayload)
{
    std::vector<uint8_t> vec;
    EXPECT_EQ(EncodeFrame(header, vecPayload.data(), vecPayload.size(), vec), WIRE_OK);
    return vec;
}

// Feeds the stream in chunks of nChunk bytes and collects frames until an error.
struct FeedResult {
    std::vector<CFrame> vecFrames;
    int iError = WIRE_OK;
    // Total bytes consumed over all Feed calls, including the one that failed.
    size_t nUsed = 0;
};
FeedResult FeedInChunks(CFrameReader& reader, const std::vector<uint8_t>& vecStream, size_t nChunk)
{
    FeedResult res;
    size_t nPos = 0;
    while (nPos < vecStream.size()) {
        const size_t nAvail = std::min(nChunk, vecStream.size() - nPos);
        size_t nUsed = 0;
        // Feed may use less than it is offered because it stops at a frame's end; the next round
        // starts at nPos + nUsed, so the rest is offered again.
        res.iError = reader.Feed(vecStream.data() + nPos, nAvail, &nUsed);
        nPos += nUsed;
        res.nUsed = nPos;
        if (res.iError != WIRE_OK) {
            break;
        }
        // The frame is taken before the next Feed, which otherwise answers WIRE_ERR_STATE and
        // consumes nothing.
        if (reader.HasFrame()) {
            res.vecFrames.push_back(reader.TakeFrame());
        }
    }
    return res;
}

TEST(FrameLayout, HeaderBytesAreLittleEndianInTheDocumentedOrder)
{
    CFrameHeader h;
    h.uType = 0x0201;
    h.uRequestId = 0x11223344;
    h.uFlags = FRAME_FLAG_ANSWER;
    h.iResult = RESULT_WRONG_ACCOUNT;
    const std::vector<uint8_t> vec = Frame(h, {0xAA, 0xBB});
    // 24 header bytes, then the payload: four magic bytes, a 2-byte version, then type, request
    // id, flags, result and payload length, each with the low byte first; so uType 0x0201 appears
    // as 0x01, 0x02.
    const std::vector<uint8_t> vecExpected = {
        'V', 'T', 'R', 'L', 0x01, 0x00, 0x01, 0x02, 0x44, 0x33, 0x22, 0x11,
        0x01, 0x00, 0x00, 0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB};
    EXPECT_EQ(vec, vecExpected);
}

TEST(FrameReader, ByteAtATimeAndWholeStreamGiveTheSameFrames)
{
    // Three frames back to back: a request with 96 bytes, an empty keepalive and a 70000-byte push
    // that is larger than any chunk size tried.
    std::vector<uint8_t> vecStream = Frame(MakeRequestHeader(MSG_CONFIG_TIME, 1), Payload(96, 1));
    const std::vector<uint8_t> vecEmpty = Frame(MakeRequestHeader(MSG_KEEPALIVE, 2), {});
    const std::vector<uint8_t> vecPush = Frame(MakePushHeader(MSG_LIVE_VIDEO_FRAME), Payload(70000, 7));
    vecStream.insert(vecStream.end(), vecEmpty.begin(), vecEmpty.end());
    vecStream.insert(vecStream.end(), vecPush.begin(), vecPush.end());

    // Chunks of 1 byte, 7 bytes (which split fields), 24 bytes (one header) and the whole stream
    // must all give the same three frames.
    for (size_t nChunk : {size_t{1}, size_t{7}, size_t{24}, vecStream.size()}) {
        CFrameReader reader;
        const FeedResult res = FeedInChunks(reader, vecStream, nChunk);
        ASSERT_EQ(res.iError, WIRE_OK) << nChunk;
        ASSERT_EQ(res.vecFrames.size(), 3u) << nChunk;
        EXPECT_EQ(res.vecFrames[0].stHeader.uType, MSG_CONFIG_TIME);
        EXPECT_EQ(res.vecFrames[0].vecPayload, Payload(96, 1));
        EXPECT_EQ(res.vecFrames[1].stHeader.uRequestId, 2u);
        EXPECT_TRUE(res.vecFrames[1].vecPayload.empty());
        EXPECT_TRUE(res.vecFrames[2].stHeader.IsPush());
        EXPECT_EQ(res.vecFrames[2].vecPayload, Payload(70000, 7));
        // Pending of 0 means no bytes of a partial frame remain held after the last frame.
        EXPECT_EQ(reader.Pending(), 0u);
    }
}

TEST(FrameReader, TwoFramesInOneChunkAreConsumedOneAtATime)
{
    std::vector<uint8_t> vecStream = Frame(MakeRequestHeader(MSG_GET_CAMERA_ID, 5), {});
    const std::vector<uint8_t> vecSecond = Frame(MakeRequestHeader(MSG_RECORD_HOURS, 6), {0x4F, 0x4E, 0x34, 0x01});
    const size_t nFirst = vecStream.size();
    vecStream.insert(vecStream.end(), vecSecond.begin(), vecSecond.end());

    CFrameReader reader;
    size_t nUsed = 0;
    ASSERT_EQ(reader.Feed(vecStream.data(), vecStream.size(), &nUsed), WIRE_OK);
    // Given both frames at once, Feed stops at the end of the first, so nUsed equals the first
    // frame's length.
    EXPECT_EQ(nUsed, nFirst);
    ASSERT_TRUE(reader.HasFrame());
    // A second Feed before the frame is taken consumes nothing.
    size_t nAgain = 99;
    EXPECT_EQ(reader.Feed(vecStream.data() + nUsed, vecStream.size() - nUsed, &nAgain), WIRE_ERR_STATE);
    EXPECT_EQ(nAgain, 0u);
    EXPECT_EQ(reader.TakeFrame().stHeader.uRequestId, 5u);

    std::vector<CFrame> vecRest;
    // FeedAll passes each completed frame to the callback, so no TakeFrame is needed here.
    EXPECT_EQ(reader.FeedAll(vecStream.data() + nUsed, vecStream.size() - nUsed,
                             [&](CFrame&& f) { vecRest.push_back(std::move(f)); }),
              WIRE_OK);
    ASSERT_EQ(vecRest.size(), 1u);
    EXPECT_EQ(vecRest[0].stHeader.uRequestId, 6u);
    EXPECT_EQ(vecRest[0].vecPayload.size(), 4u);
}

TEST(FrameReader, BadMagicWrongVersionAndOversizeStopAtTheFirstTellingByte)
{
    struct Case {
        const char* pszName;
        // Offset at which vecPatch is written over the valid encoded frame.
        size_t nPatchAt;
        std::vector<uint8_t> vecPatch;
        int iError;
        size_t nUsed;  // bytes consumed when the error is reported
    };
    // Each error is reported at the byte that decides it: a bad first magic byte after 1 byte, the
    // last after 4, the 2-byte version after 6, and the payload length at offset 20 only after the
    // full 24-byte header.
    const Case cases[] = {
        {"first magic byte", 0, {'X'}, WIRE_ERR_BAD_MAGIC, 1},
        {"last magic byte", 3, {'l'}, WIRE_ERR_BAD_MAGIC, 4},
        {"version 2", 4, {2, 0}, WIRE_ERR_BAD_VERSION, 6},
        {"version 0", 4, {0, 0}, WIRE_ERR_BAD_VERSION, 6},
        {"version 0x0101", 4, {1, 1}, WIRE_ERR_BAD_VERSION, 6},
        {"payload max + 1", 20, {0x01, 0x00, 0x80, 0x00}, WIRE_ERR_OVERSIZE, 24},
        {"payload 4 GiB - 1", 20, {0xFF, 0xFF, 0xFF, 0xFF}, WIRE_ERR_OVERSIZE, 24},
    };
    for (const Case& c : cases) {
        // The 8 payload bytes are never reached, because every case fails inside the header.
        std::vector<uint8_t> vecStream = Frame(MakeRequestHeader(MSG_LOGOUT, 1), Payload(8, 0));
        std::copy(c.vecPatch.begin(), c.vecPatch.end(), vecStream.begin() + static_cast<std::ptrdiff_t>(c.nPatchAt));
        // Byte by byte and all at once must report the same error after the same count.
        for (size_t nChunk : {size_t{1}, vecStream.size()}) {
            CFrameReader reader;
            const FeedResult res = FeedInChunks(reader, vecStream, nChunk);
            EXPECT_EQ(res.iError, c.iError) << c.pszName;
            EXPECT_EQ(res.nUsed, c.nUsed) << c.pszName;
            EXPECT_TRUE(res.vecFrames.empty()) << c.pszName;
            EXPECT_EQ(reader.Error(), c.iError);
            // No payload storage for a refused header, and the error stays.
            EXPECT_LE(reader.Pending(), kFrameHeaderSize) << c.pszName;
            // Preset to 1 so that the check shows the latched error consumes nothing.
            size_t nUsed = 1;
            EXPECT_EQ(reader.Feed(vecStream.data(), vecStream.size(), &nUsed), c.iError);
            EXPECT_EQ(nUsed, 0u);
        }
    }
}

TEST(FrameReader, PayloadExactlyAtTheMaximumIsAcceptedAndOneMoreIsNot)
{
    const std::vector<uint8_t> vecMax = Payload(kMaxPayload, 3);
    const std::vector<uint8_t> vecStream = Frame(MakePushHeader(MSG_LIVE_VIDEO_FRAME), vecMax);
    CFrameReader reader;
    // 256 KiB chunks, so the maximum payload arrives in many pieces.
    const FeedResult res = FeedInChunks(reader, vecStream, 256 * 1024);
    ASSERT_EQ(res.iError, WIRE_OK);
    ASSERT_EQ(res.vecFrames.size(), 1u);
    EXPECT_EQ(res.vecFrames[0].vecPayload.size(), kMaxPayload);
    // The payload's capacity is not above kMaxPayload, so no room beyond the frame was reserved.
    EXPECT_LE(res.vecFrames[0].vecPayload.capacity(), kMaxPayload);
    EXPECT_TRUE(res.vecFrames[0].vecPayload == vecMax);

    std::vector<uint8_t> vecOut;
    const std::vector<uint8_t> vecOver(kMaxPayload + 1);
    // The encoder refuses a payload one byte over the limit and leaves the output empty.
    EXPECT_EQ(EncodeFrame(MakePushHeader(MSG_LIVE_VIDEO_FRAME), vecOver.data(), vecOver.size(), vecOut),
              WIRE_ERR_OVERSIZE);
    EXPECT_TRUE(vecOut.empty());
}

TEST(FrameReader, ASmallerLimitHoldsAndAnnouncedSizeIsNotAllocatedUpFront)
{
    // The limit given to the constructor applies: a 1000-byte payload passes and a 1001-byte one
    // fails with WIRE_ERR_OVERSIZE.
    CFrameReader reader(1000);
    std::vector<uint8_t> vecStream = Frame(MakeRequestHeader(MSG_OSD_SET, 1), Payload(1000, 0));
    EXPECT_EQ(FeedInChunks(reader, vecStream, 100).vecFrames.size(), 1u);

    vecStream = Frame(MakeRequestHeader(MSG_OSD_SET, 2), Payload(1001, 0));
    EXPECT_EQ(FeedInChunks(reader, vecStream, 100).iError, WIRE_ERR_OVERSIZE);

    // A peer that announces 8 MiB and sends 10 bytes makes the reader hold far less than 8 MiB.
    CFrameReader big;
    // A real header that announces kMaxPayload, cut down to the header plus 10 payload bytes.
    std::vector<uint8_t> vecHead = Frame(MakePushHeader(MSG_LIVE_VIDEO_FRAME), Payload(kMaxPayload, 0));
    vecHead.resize(kFrameHeaderSize + 10);
    const FeedResult res = FeedInChunks(big, vecHead, vecHead.size());
    EXPECT_EQ(res.iError, WIRE_OK);
    EXPECT_FALSE(big.HasFrame());
    // Pending counts only the bytes received, header plus 10, not the announced size.
    EXPECT_EQ(big.Pending(), kFrameHeaderSize + 10);
}

TEST(FrameReader, UnknownTypeIsAFrameThatGetsAnErrorAnswer)
{
    // A type that FindMessage does not know; the reader still delivers it as a frame.
    const std::vector<uint8_t> vecStream = Frame(MakeRequestHeader(0x7777, 42), Payload(5, 0));
    CFrameReader reader;
    const FeedResult res = FeedInChunks(reader, vecStream, 3);
    ASSERT_EQ(res.iError, WIRE_OK);
    ASSERT_EQ(res.vecFrames.size(), 1u);
    const CFrame& frame = res.vecFrames[0];
    EXPECT_EQ(FindMessage(frame.stHeader.uType), nullptr);
    EXPECT_STREQ(MessageName(frame.stHeader.uType), "UNKNOWN");
    // The payload check refuses the unknown type with WIRE_ERR_VALUE, although framing succeeded.
    EXPECT_EQ(CheckFramePayload(frame), WIRE_ERR_VALUE);

    CFrameWriter writer;
    // The answer keeps the request's type and id so the peer can match it; it is decoded back from
    // the writer's buffer to check.
    ASSERT_EQ(writer.Answer(frame.stHeader, RESULT_UNKNOWN_TYPE, {}), WIRE_OK);
    CFrameHeader answer;
    ASSERT_EQ(DecodeFrameHeader(writer.Data(), writer.Size(), answer), WIRE_OK);
    EXPECT_EQ(answer.uType, 0x7777);
    EXPECT_EQ(answer.uRequestId, 42u);
    EXPECT_TRUE(answer.IsAnswer());
    EXPECT_EQ(answer.iResult, RESULT_UNKNOWN_TYPE);
}

TEST(FrameReader, ResetStartsAFreshStreamAfterAnError)
{
    CFrameReader reader;
    const uint8_t abyJunk[] = {'H', 'T', 'T', 'P'};
    size_t nUsed = 0;
    // Non-frame bytes fail with bad magic; Reset clears the latched error, so the same reader
    // accepts a new stream.
    EXPECT_EQ(reader.Feed(abyJunk, sizeof(abyJunk), &nUsed), WIRE_ERR_BAD_MAGIC);
    reader.Reset();
    const std::vector<uint8_t> vecStream = Frame(MakeRequestHeader(MSG_LOGOUT, 3), {});
    EXPECT_EQ(FeedInChunks(reader, vecStream, 5).vecFrames.size(), 1u);
}

TEST(Datagram, CarriesExactlyOneFrame)
{
    const std::vector<uint8_t> vec = Frame(MakeRequestHeader(MSG_LAN_SEARCH, 9), Payload(3, 0));
    CFrame frame;
    EXPECT_EQ(DecodeDatagram(vec.data(), vec.size(), frame), WIRE_OK);
    EXPECT_EQ(frame.stHeader.uRequestId, 9u);
    EXPECT_EQ(frame.vecPayload.size(), 3u);
    // One byte short, or only 10 bytes (less than a header), gives WIRE_ERR_SHORT; one trailing
    // extra byte gives WIRE_ERR_LONG.
    EXPECT_EQ(DecodeDatagram(vec.data(), vec.size() - 1, frame), WIRE_ERR_SHORT);
    EXPECT_EQ(DecodeDatagram(vec.data(), 10, frame), WIRE_ERR_SHORT);
    std::vector<uint8_t> vecLong = vec;
    vecLong.push_back(0);
    EXPECT_EQ(DecodeDatagram(vecLong.data(), vecLong.size(), frame), WIRE_ERR_LONG);
    // The encoder accepts a payload of kMaxDatagramPayload + 1, so that limit is below the stream
    // limit and applies only to datagrams.
    const std::vector<uint8_t> vecBig = Frame(MakeRequestHeader(MSG_LAN_SEARCH, 9), Payload(kMaxDatagramPayload + 1, 0));
    EXPECT_EQ(DecodeDatagram(vecBig.data(), vecBig.size(), frame), WIRE_ERR_OVERSIZE);
}

TEST(FrameWriter, PartialSendsKeepFramesWholeAndInOrder)
{
    CFrameWriter writer;
    ASSERT_EQ(writer.Request(MSG_GET_CAMERA_NAME, 1, {}), WIRE_OK);
    ASSERT_EQ(writer.Push(MSG_PLAYBACK_END, Payload(8, 0)), WIRE_OK);
    std::vector<uint8_t> vecSent;
    CFrameReader reader;
    std::vector<CFrame> vecFrames;
    // Drains the writer 5 bytes at a time, as partial socket sends would.
    while (!writer.Empty()) {
        const size_t n = std::min<size_t>(5, writer.Size());
        vecSent.insert(vecSent.end(), writer.Data(), writer.Data() + n);
        // The same 5 bytes go to the reader; Data must be read before Consume drops them.
        ASSERT_EQ(reader.FeedAll(writer.Data(), n, [&](CFrame&& f) { vecFrames.push_back(std::move(f)); }), WIRE_OK);
        writer.Consume(n);
        // The answer is queued once, while part of the push is still unsent; it must come out
        // after the push, not inside it.
        if (vecFrames.size() == 1 && writer.Size() < 20) {
            ASSERT_EQ(writer.Answer(MakeRequestHeader(MSG_GET_CAMERA_NAME, 1), RESULT_OK, {}), WIRE_OK);
        }
    }
    ASSERT_EQ(vecFrames.size(), 3u);
    EXPECT_EQ(vecFrames[0].stHeader.uType, MSG_GET_CAMERA_NAME);
    EXPECT_EQ(vecFrames[1].stHeader.uType, MSG_PLAYBACK_END);
    EXPECT_TRUE(vecFrames[2].stHeader.IsAnswer());
    // Three headers plus the push's 8 payload bytes; the request and the answer carry no payload.
    EXPECT_EQ(vecSent.size(), 3 * kFrameHeaderSize + 8);
}

}  // namespace
