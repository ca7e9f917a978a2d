// SD-card playback and download of the virtual camera's recording day through the camera library:
// recorded times in order, the end exactly once, pause, seek (also into a gap), speed, and a download
// into the record library that holds exactly the range.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <set>
#include <string>
#include <vector>

#include "KVRecordSDK.h"
#include "MediaSim.h"
#include "MediaSupport.h"
#include "ZAZeruZUR.h"
#include "media/CountingSurface.h"

using namespace systest;

namespace {

// Every recorded second holds kFps frames, so frames sit 1000 / kFps = 100 ms apart; the frame
// counts below use it, e.g. 4 recorded seconds give 4 × 10 = 40 frames.
constexpr int kFps = 10;  // the camera's recordings
// The recording size; ExpectRecordedFrames checks every callback frame against it, and the tests
// also check the counting surface and the MP4 probe against it.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The command login of the playback camera with the frame log as its playback callback.
class CPlaybackSystem : public CLoginTest {
protected:
    CPlaybackSystem() : CLoginTest(kPlaybackCamera, 5) {}
    // Attaches the log and plays 10:MM:SS .. 10:MM:SS of the recording day.
    int Start(int iFromMinute, int iFromSecond, int iToMinute, int iToSecond)
    {
        // The callback is attached before the start so that m_log sees the first frame; a result
        // of zero or less is returned as is, so the caller's ASSERT_GT fails on either step.
        const int iAttach = SDK_SetPlaybackCallback(m_iLogin, &CFrameLog::Callback, &m_log);
        if (iAttach <= 0) {
            return iAttach;
        }
        // All times are on the recording day at hour 10, and the tests compare frame times with
        // AtMs for the same hour, minute and second.
        const PlaybackTime stFrom = At(10, iFromMinute, iFromSecond);
        const PlaybackTime stTo = At(10, iToMinute, iToSecond);
        return SDK_StartPlayback(m_iLogin, &stFrom, &stTo);
    }
    // Moves the running playback to 10:MM:SS; the one test that calls it does so only after Start
    // returned a positive value.
    int Seek(int iMinute, int iSecond)
    {
        const PlaybackTime st = At(10, iMinute, iSecond);
        return SDK_SeekPlayback(m_iLogin, &st);
    }
    // Stops the playback when a test leaves, before the test's own objects that its callbacks use go.
    struct CStopOnExit {
        // Brace-initialised as CStopOnExit{m_iLogin}, so the destructor stops playback at the end
        // of the enclosing block, also when an ASSERT leaves the test early.
        int iLogin;
        ~CStopOnExit() { SDK_StopPlayback(iLogin); }
    };
};

// Frames of the recording day: every recorded second is kFps frames 100 ms apart, the first a key frame,
// all at the recording size, the times rising.
void ExpectRecordedFrames(const std::vector<CFrameSeen>& vec)
{
    for (size_t i = 0; i < vec.size(); ++i) {
        // The millisecond within the second must be a multiple of 100, e.g. 10:00:03.700 gives
        // 700, and 700 % 100 == 0.
        const int64_t llSubMs = vec[i].llTimeMs % 1000;
        EXPECT_EQ(llSubMs % (1000 / kFps), 0) << i;
        // Only the frame at .000 must be a key frame; frames at other offsets may or may not be.
        if (llSubMs == 0) {
            EXPECT_TRUE(vec[i].bKey) << i;
        }
        EXPECT_EQ(vec[i].iWidth, kWidth) << i;
        EXPECT_EQ(vec[i].iHeight, kHeight) << i;
        // Strictly rising times also mean that no frame was repeated.
        if (i > 0) {
            EXPECT_GT(vec[i].llTimeMs, vec[i - 1].llTimeMs) << i;
        }
    }
}

// The whole seconds seen, with duplicates merged by the set; tests compare them with AtMs(...) /
// 1000, so both sides use the same second numbering.
std::set<int64_t> SecondsOf(const std::vector<CFrameSeen>& vec)
{
    std::set<int64_t> set;
    for (const CFrameSeen& f : vec) {
        set.insert(f.llTimeMs / 1000);
    }
    return set;
}

// Linear scan for the first frame at or after llMs, giving vec.size() when there is none; this is
// only meaningful when vec rises in time, which ExpectRecordedFrames checks.
size_t FirstAtOrAfter(const std::vector<CFrameSeen>& vec, int64_t llMs)
{
    size_t i = 0;
    while (i < vec.size() && vec[i].llTimeMs < llMs) {
        ++i;
    }
    return i;
}

}  // namespace

TEST_F(CPlaybackSystem, PlaysTheRecordedSecondsOfTheRangeInOrderAcrossAGapThenEndsOnce)
{
    // Fed on into the playback library, as the playback panel does.
    void* const hWindow = reinterpret_cast<void*>(0x9b0c);
    // Registered under the handle that KVPlay_Play gets below, so the stream's pictures land on
    // this surface and Presented and Last can be read back.
    media::CCountingSurface surface(320, 180);
    media::CCountingSurface::CRegistration reg(&surface, hWindow);
    const int iPlayId = KVPlay_OpenStream(0);
    ASSERT_GT(iPlayId, 0);
    ASSERT_GE(KVPlay_Play(iPlayId, hWindow, 0, 0, 320, 180), 0);
    std::atomic<int> nRefused{0};
    // Runs on each video callback and feeds the frame into the playback stream; refusals are only
    // counted here and checked once playback is over.
    m_log.SetHook([&](int, const unsigned char* pData, int nSize, const SDK_FrameInfo& info) {
        const KVPlay_VideoFrame frame{0, info.stFrame.iSequence, info.stFrame.bySub, info.stFrame.iWidth,
                                      info.stFrame.iHeight, pData, nSize};
        if (KVPlay_InputVideoData(iPlayId, &frame) < 0) {
            nRefused.fetch_add(1);
        }
    });
    {
        const CStopOnExit stop{m_iLogin};
        // 10:00:03 .. 10:00:21 spans the gap from 10:00:05 to 10:00:20, so only seconds 3, 4, 20
        // and 21 have frames.
        ASSERT_GT(Start(0, 3, 0, 21), 0);
        ASSERT_TRUE(WaitUntil([&] { return m_log.Ends() > 0; }));
        SleepMs(300);  // room for a second end signal or a late frame
    }
    // Exactly one end signal, and no frame after it, even after the 300 ms wait.
    EXPECT_EQ(m_log.Ends(), 1);
    EXPECT_EQ(m_log.AfterEnd(), 0);
    const std::vector<CFrameSeen> vec = m_log.Video();
    ExpectRecordedFrames(vec);
    // Four seconds of 10 frames each give the 40 frames checked next; the gap contributes none.
    EXPECT_EQ(SecondsOf(vec), (std::set<int64_t>{AtMs(10, 0, 3) / 1000, AtMs(10, 0, 4) / 1000,
                                                 AtMs(10, 0, 20) / 1000, AtMs(10, 0, 21) / 1000}));
    EXPECT_EQ(vec.size(), 4u * kFps);

    EXPECT_EQ(nRefused.load(), 0);
    EXPECT_GT(surface.Presented(), 0);
    // The surface reports the source at the recording size, not at its own 320x180.
    EXPECT_EQ(surface.Last().iSourceWidth, kWidth);
    EXPECT_EQ(surface.Last().iSourceHeight, kHeight);
    EXPECT_GE(KVPlay_Stop(iPlayId), 0);
    EXPECT_GE(KVPlay_CloseStream(iPlayId), 0);
}

TEST_F(CPlaybackSystem, PauseHoldsTheFramesAndResumeGoesOnRightAfterTheLastOne)
{
    ASSERT_GT(Start(0, 20, 0, 59), 0);
    // Eight frames take about 0.8 s at normal speed, so the pause arrives mid-stream.
    ASSERT_TRUE(m_log.WaitVideo(8));
    ASSERT_GT(SDK_PausePlayback(m_iLogin, 1), 0);
    SleepMs(200);  // frames that were already on their way
    // Counted after the in-flight frames; any rise during the next 800 ms would mean the pause did
    // not hold.
    const int nPaused = m_log.VideoCount();
    SleepMs(800);  // eight frames' time at normal speed
    EXPECT_EQ(m_log.VideoCount(), nPaused);

    // Argument 0 resumes; the call above passed 1 to pause.
    ASSERT_GT(SDK_PausePlayback(m_iLogin, 0), 0);
    ASSERT_TRUE(m_log.WaitVideo(nPaused + 5));
    ASSERT_GT(SDK_StopPlayback(m_iLogin), 0);
    const std::vector<CFrameSeen> vec = m_log.Video();
    ExpectRecordedFrames(vec);
    // vec[n] is the first frame after the resume and vec[n - 1] the last before the pause; e.g. a
    // last frame at 10:00:20.700 needs the next one at .800.
    const size_t n = static_cast<size_t>(nPaused);
    EXPECT_EQ(vec[n].llTimeMs, vec[n - 1].llTimeMs + 1000 / kFps) << "no frame lost or repeated by the pause";
    EXPECT_TRUE(vec[n].bKey) << "the frame after the pause decodes on its own";
    EXPECT_EQ(m_log.Ends(), 0) << "a stopped playback ends without the end signal";
}

TEST_F(CPlaybackSystem, SeekJumpsIntoTheNextRecordingOverAGapAndToTheLastSecondsBeforeTheEnd)
{
    {
        const CStopOnExit stop{m_iLogin};
        ASSERT_GT(Start(0, 0, 0, 59), 0);
        ASSERT_TRUE(m_log.WaitVideo(3));
        ASSERT_GT(Seek(0, 10), 0);  // in the gap 10:00:05 .. 10:00:20
        // Three frames at or after 10:00:20 show that the seek into the gap landed and that
        // playback went on in the next recording.
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<CFrameSeen> vec = m_log.Video();
            return vec.size() - FirstAtOrAfter(vec, AtMs(10, 0, 20)) >= 3;
        }));
        // From 10:00:58 playback runs to the range end at 10:00:59 and signals the end, which the
        // wait below needs.
        ASSERT_GT(Seek(0, 58), 0);
        ASSERT_TRUE(WaitUntil([&] { return m_log.Ends() > 0; }));
        SleepMs(300);
    }
    const std::vector<CFrameSeen> vec = m_log.Video();
    ExpectRecordedFrames(vec);  // both jumps go forward: the times rise throughout
    const size_t i20 = FirstAtOrAfter(vec, AtMs(10, 0, 20));
    ASSERT_LT(i20, vec.size());
    EXPECT_EQ(vec[i20].llTimeMs, AtMs(10, 0, 20)) << "the seek into the gap goes on at the next recording";
    // The frame just before 10:00:20 comes from the first recording, before 10:00:05, so nothing
    // from the gap played.
    EXPECT_LT(vec[i20 - 1].llTimeMs, AtMs(10, 0, 5)) << "nothing of the gap";
    const size_t i58 = FirstAtOrAfter(vec, AtMs(10, 0, 58));
    ASSERT_LT(i58, vec.size());
    EXPECT_EQ(vec[i58].llTimeMs, AtMs(10, 0, 58));
    // The frame before 10:00:58 is earlier than 10:00:23, so the old position did not keep running
    // up to the seek target.
    EXPECT_LT(vec[i58 - 1].llTimeMs, AtMs(10, 0, 23)) << "the old position stops at the seek";
    // Seconds 58 and 59 in whole: 2 × 10 = 20 frames from i58 to the end.
    EXPECT_EQ(vec.size() - i58, 2u * kFps) << "the range's last two seconds, whole";
    // The last frame is the tenth of 10:00:59, at (kFps − 1) × 100 = 900 ms.
    EXPECT_EQ(vec.back().llTimeMs, AtMs(10, 0, 59) + 900);
    EXPECT_EQ(m_log.Ends(), 1);
    EXPECT_EQ(m_log.AfterEnd(), 0);
}

TEST_F(CPlaybackSystem, SpeedChangesThePacing)
{
    const CStopOnExit stop{m_iLogin};
    ASSERT_GT(Start(0, 20, 0, 59), 0);
    ASSERT_TRUE(m_log.WaitVideo(2));
    // Frames delivered in equal windows at normal, fast (2x) and slow (1/2x) speed.
    const auto window = [&](int iSpeed) {
        // Speed 0 leaves the current speed; the 150 ms lets frames sent at the old speed drain
        // before the 1200 ms count.
        if (iSpeed != 0) {
            EXPECT_GT(SDK_SetPlaybackSpeed(m_iLogin, iSpeed), 0);
        }
        SleepMs(150);
        const int nBefore = m_log.VideoCount();
        SleepMs(1200);
        return m_log.VideoCount() - nBefore;
    };
    const int nNormal = window(0);
    const int nFast = window(1);
    const int nSlow = window(4);
    EXPECT_GT(nNormal, 0);
    // Fast must give at least 1.5 times the normal count (e.g. 12 normal needs 18 fast), and slow
    // at most two thirds (12 normal allows 8), which leaves room below the nominal 2x and 1/2x.
    EXPECT_GE(nFast * 2, nNormal * 3) << nNormal << " normal, " << nFast << " fast";
    EXPECT_LE(nSlow * 3, nNormal * 2) << nNormal << " normal, " << nSlow << " slow";
    EXPECT_GT(nSlow, 0);
    ExpectRecordedFrames(m_log.Video());
}

TEST_F(CPlaybackSystem, ADownloadIsUnpacedAndHoldsExactlyTheRange)
{
    const std::string strPath = mediatest::TempDir("system_download") + "/download.mp4";
    // Opened before playback so that the hook can write every frame; it is released only after the
    // stop block has ended playback.
    const int iRecord = CreateKVRecord(strPath.c_str());
    ASSERT_GT(iRecord, 0);
    std::atomic<int> nWriteErrors{0};
    m_log.SetHook([&](int, const unsigned char* pData, int nSize, const SDK_FrameInfo& info) {
        // Each frame is written with the camera's seconds and milliseconds; the probe below
        // expects packet times relative to the first frame.
        if (WriteKVH264Record(iRecord, pData, nSize, info.stFrame.iSeconds, info.stFrame.iMilliseconds) < 0) {
            nWriteErrors.fetch_add(1);
        }
    });
    const int64_t llStartNs = NowNs();
    int64_t llElapsedMs = 0;
    {
        const CStopOnExit stop{m_iLogin};
        ASSERT_GT(Start(0, 2, 0, 59), 0);
        ASSERT_GT(SDK_SetPlaybackSpeed(m_iLogin, 2), 0);
        // The 40 s guard is shorter than the 43 recorded seconds, so a playback paced in real time
        // would fail here.
        ASSERT_TRUE(WaitUntil([&] { return m_log.Ends() > 0; }, 40000));
        // Elapsed time is taken at the end signal, before the 300 ms settling wait.
        llElapsedMs = (NowNs() - llStartNs) / 1000000;
        SleepMs(300);
    }
    EXPECT_GE(ReleaseKVRecord(iRecord), 0);
    EXPECT_EQ(m_log.Ends(), 1);
    EXPECT_EQ(m_log.AfterEnd(), 0);

    // 10:00:02 .. 10:00:04 and 10:00:20 .. 10:00:59, every frame of them.
    const std::vector<CFrameSeen> vec = m_log.Video();
    ExpectRecordedFrames(vec);
    std::set<int64_t> setExpected;
    // Seconds 02..04 of the first recording and 20..59 of the second: 3 + 40 = 43 seconds, which
    // is 430 frames.
    for (int s : {2, 3, 4}) {
        setExpected.insert(AtMs(10, 0, s) / 1000);
    }
    for (int s = 20; s <= 59; ++s) {
        setExpected.insert(AtMs(10, 0, s) / 1000);
    }
    EXPECT_EQ(SecondsOf(vec), setExpected);
    ASSERT_EQ(vec.size(), setExpected.size() * kFps);
    const int64_t llRecordedMs = static_cast<int64_t>(setExpected.size()) * 1000;
    // The download must finish in under half the recorded time: 43 000 ms recorded means under 21
    // 500 ms elapsed.
    EXPECT_LT(llElapsedMs * 2, llRecordedMs) << "a download is not paced like a playback";

    EXPECT_EQ(nWriteErrors.load(), 0);
    const mediatest::CMp4Info info = mediatest::ProbeMp4(strPath);
    ASSERT_TRUE(info.bOpened);
    EXPECT_EQ(info.iCodecId, AV_CODEC_ID_H264);
    EXPECT_EQ(info.iWidth, kWidth);
    EXPECT_EQ(info.iHeight, kHeight);
    // One MP4 packet for each callback frame, in the same order.
    ASSERT_EQ(static_cast<size_t>(info.nPackets), vec.size());
    EXPECT_EQ(info.nDecoded, info.nPackets);
    // One key packet per recorded second, matching the key frame at each .000.
    EXPECT_EQ(info.nKeyPackets, static_cast<int>(setExpected.size()));
    for (size_t i = 0; i < vec.size(); ++i) {
        // Packet times start at 0 and keep the gap: 10:00:20.000 after a first frame at
        // 10:00:02.000 becomes 18000 ms.
        ASSERT_EQ(info.vecPtsMs[i], vec[i].llTimeMs - vec.front().llTimeMs) << i;
    }
}
