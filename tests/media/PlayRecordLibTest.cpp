// The playback library (KVPlay_*) presenting on a surface, and the record library writing MP4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVRecordSDK.h"
#include "MediaSupport.h"
#include "ZAZeruZUR.h"
#include "media/CountingSurface.h"

using namespace mediatest;

namespace {

// An opaque window handle that is never dereferenced here. The surface registration and
// KVPlay_Play use the same value, so presentations land on the counting surface.
void* const kPlaybackWnd = reinterpret_cast<void*>(0x9001);

const std::vector<CEncodedFrame>& Clip()
{
    // Encoded once and shared by all tests: 75 frames of 320x240 at 25 fps, with key frames at 0,
    // 25 and 50, seed 4.
    static const std::vector<CEncodedFrame> s_vec = EncodeH264(320, 240, 75, 25, 25, 4);
    return s_vec;
}

// pData points into f's vector, so f must outlive any call that takes the frame. bySub is 0 for
// key frames and 1 otherwise, and iFrameType 0 marks video.
KVPlay_VideoFrame FrameOf(const CEncodedFrame& f, int iSeq)
{
    KVPlay_VideoFrame frame{};
    frame.iFrameType = 0;
    frame.iSequence = iSeq;
    frame.bySub = f.bKey ? 0 : 1;
    frame.iWidth = f.iWidth;
    frame.iHeight = f.iHeight;
    frame.pData = f.vecData.data();
    frame.nLength = static_cast<int32_t>(f.vecData.size());
    return frame;
}

}  // namespace

TEST(PlaybackLib, PresentsOnTheWindowFollowsMovesAndStops)
{
    ASSERT_GE(KVPlay_Init(), 0);
    media::CCountingSurface surface(800, 600);
    media::CCountingSurface::CRegistration reg(&surface, kPlaybackWnd);
    const int iPlay = KVPlay_OpenStream(0);
    ASSERT_GT(iPlay, 0);
    const int iOther = KVPlay_OpenStream(0);
    EXPECT_GT(iOther, 0);
    EXPECT_NE(iOther, iPlay);
    ASSERT_GE(KVPlay_Play(iPlay, kPlaybackWnd, 0, 0, 400, 300), 0);
    // Input presents synchronously, so the counts are checked right after the loop without
    // waiting.
    for (int i = 0; i < 10; ++i) {
        const KVPlay_VideoFrame frame = FrameOf(Clip()[static_cast<size_t>(i)], i);
        EXPECT_GE(KVPlay_InputVideoData(iPlay, &frame), 0);
    }
    EXPECT_EQ(surface.Presented(), 10);
    EXPECT_EQ(surface.Last().iWidth, 400);
    // Presentation uses the window rectangle from KVPlay_Play (400 wide), while the source width
    // stays 320.
    EXPECT_EQ(surface.Last().iSourceWidth, 320);
    EXPECT_EQ(surface.Last().iSequence, 9);

    ASSERT_GE(KVPlay_MoveWindow(iPlay, 20, 10, 200, 150), 0);
    EXPECT_EQ(surface.Presented(), 11) << "a move shows the newest picture again at once";
    EXPECT_EQ(surface.Last().iX, 20);
    EXPECT_EQ(surface.Last().iHeight, 150);

    ASSERT_GE(KVPlay_Stop(iPlay), 0);
    EXPECT_EQ(surface.Cleared(), 1);
    // After stop, the stream still takes input but shows nothing. The next Play presents the
    // newest picture, sequence 10, at once.
    const KVPlay_VideoFrame frame10 = FrameOf(Clip()[10], 10);
    EXPECT_GE(KVPlay_InputVideoData(iPlay, &frame10), 0);
    EXPECT_EQ(surface.Presented(), 11) << "stopped: decoded, not shown";
    ASSERT_GE(KVPlay_Play(iPlay, kPlaybackWnd, 0, 0, 400, 300), 0);
    EXPECT_EQ(surface.Last().iSequence, 10);

    // Refusals: not video, null data, unknown or closed ids.
    KVPlay_VideoFrame bad = FrameOf(Clip()[11], 11);
    bad.iFrameType = 1;
    EXPECT_LT(KVPlay_InputVideoData(iPlay, &bad), 0);
    bad.iFrameType = 0;
    bad.pData = nullptr;
    EXPECT_LT(KVPlay_InputVideoData(iPlay, &bad), 0);
    EXPECT_LT(KVPlay_InputVideoData(iPlay, nullptr), 0);
    // Closing clears the surface again. After that, close, play and input all refuse the id.
    ASSERT_GE(KVPlay_CloseStream(iPlay), 0);
    EXPECT_GE(surface.Cleared(), 2);
    EXPECT_LT(KVPlay_CloseStream(iPlay), 0);
    EXPECT_LT(KVPlay_Play(iPlay, kPlaybackWnd, 0, 0, 10, 10), 0);
    EXPECT_LT(KVPlay_InputVideoData(iPlay, &frame10), 0);
    EXPECT_GE(KVPlay_CloseStream(iOther), 0);
}

TEST(PlaybackLib, DamagedFramesAreRefusedAndThePictureComesBackAtTheNextKeyFrame)
{
    media::CCountingSurface surface(320, 240);
    media::CCountingSurface::CRegistration reg(&surface, kPlaybackWnd);
    const int iPlay = KVPlay_OpenStream(0);
    ASSERT_GE(KVPlay_Play(iPlay, kPlaybackWnd, 0, 0, 320, 240), 0);
    // A copy, so truncating frame 0 leaves the shared clip intact.
    std::vector<CEncodedFrame> vecFrames = Clip();
    vecFrames[0].vecData.resize(vecFrames[0].vecData.size() / 4);  // the first key frame cut short
    for (size_t i = 0; i < vecFrames.size(); ++i) {
        const KVPlay_VideoFrame frame = FrameOf(vecFrames[i], static_cast<int>(i));
        // Results are ignored because frames 0..24 depend on the damaged key frame and may be
        // refused.
        KVPlay_InputVideoData(iPlay, &frame);
    }
    EXPECT_EQ(surface.Last().iSequence, 74);
    // Frames 25..74 make 50 pictures.
    EXPECT_GE(surface.Presented(), 50);  // from the key frame at 25 on
    KVPlay_CloseStream(iPlay);
}

TEST(RecordLib, WritesExactlyTheFramesGivenWithTheirTimes)
{
    const std::string strDir = TempDir("kvrecord");
    const std::string strPath = strDir + "/record.mp4";
    const int iRecord = CreateKVRecord(strPath.c_str());
    ASSERT_GT(iRecord, 0);
    const int iSeconds = 1709287200;
    for (size_t i = 0; i < Clip().size(); ++i) {
        const auto& f = Clip()[i];
        // 40 ms per frame, split into seconds and ms: i=74 gives 2960 ms, so seconds +2 and 960
        // ms.
        const int iMs = static_cast<int>(i) * 40;
        ASSERT_EQ(WriteKVH264Record(iRecord, f.vecData.data(), static_cast<int>(f.vecData.size()),
                                    iSeconds + iMs / 1000, iMs % 1000),
                  0);
    }
    ASSERT_GE(ReleaseKVRecord(iRecord), 0);
    // A released id is gone, so a second release fails.
    EXPECT_LT(ReleaseKVRecord(iRecord), 0);
    const CMp4Info info = ProbeMp4(strPath);
    ASSERT_TRUE(info.bOpened);
    EXPECT_EQ(info.iWidth, 320);
    EXPECT_EQ(info.iHeight, 240);
    EXPECT_EQ(info.nPackets, 75);
    EXPECT_EQ(info.nDecoded, 75);
    // 75 frames at 40 ms span 3.0 s, and the first to last pts is 74*40 = 2960 ms.
    EXPECT_NEAR(info.dDurationSec, 3.0, 0.05);
    ASSERT_EQ(info.vecPtsMs.size(), 75u);
    EXPECT_EQ(info.vecPtsMs[74] - info.vecPtsMs[0], 74 * 40);
}

TEST(RecordLib, RefusesBadPathsAndIdsAndReplacesAnExistingFile)
{
    const std::string strDir = TempDir("kvrecord_edges");
    EXPECT_LE(CreateKVRecord(nullptr), 0);
    EXPECT_LE(CreateKVRecord(""), 0);
    const std::string strPath = strDir + "/again.mp4";
    // Round 0 writes 10 frames and round 1 writes 20 to the same path. A count of 20, not 30,
    // shows that the second create replaced the file.
    for (int iRound = 0; iRound < 2; ++iRound) {
        const int iRecord = CreateKVRecord(strPath.c_str());
        ASSERT_GT(iRecord, 0);
        // Frames before the first key frame with its parameter sets are skipped (not an error).
        EXPECT_EQ(WriteKVH264Record(iRecord, Clip()[1].vecData.data(), static_cast<int>(Clip()[1].vecData.size()), 0, 0),
                  1);
        for (int i = 0; i < 10 + iRound * 10; ++i) {
            const auto& f = Clip()[static_cast<size_t>(i)];
            EXPECT_EQ(WriteKVH264Record(iRecord, f.vecData.data(), static_cast<int>(f.vecData.size()), 100, i * 40), 0);
        }
        EXPECT_LT(WriteKVH264Record(iRecord, nullptr, 10, 0, 0), 0);
        ASSERT_GE(ReleaseKVRecord(iRecord), 0);
        EXPECT_EQ(ProbeMp4(strPath).nPackets, 10 + iRound * 10);
    }
    // A path under a regular file cannot be created.
    EXPECT_LE(CreateKVRecord((strPath + "/inside_a_file.mp4").c_str()), 0);
    EXPECT_LT(WriteKVH264Record(987654, Clip()[0].vecData.data(), 10, 0, 0), 0);
    EXPECT_LT(ReleaseKVRecord(987654), 0);
    const int iEmpty = CreateKVRecord((strDir + "/empty.mp4").c_str());
    ASSERT_GT(iEmpty, 0);
    EXPECT_LT(ReleaseKVRecord(iEmpty), 0) << "a record without frames is no file";
    // FileSize gives 0 whether the file was never written or left empty.
    EXPECT_EQ(FileSize(strDir + "/empty.mp4"), 0u);
}
