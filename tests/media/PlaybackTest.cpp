// SD-card playback and download through the camera library: frames with their recorded times in
// order, pause, seek, stop, the end exactly once, a download into the record library.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "KVRecordSDK.h"
#include "MediaTestEnv.h"
#include "wire/ResultCodes.h"

using namespace mediatest;

namespace {

// 2024-03-01 10:00:00 camera time.
constexpr int64_t kFirst = 1709287200;

const std::vector<CEncodedFrame>& Recording()
{
    // 75 frames at 25 fps give 3 s with key frames at 0, 25 and 50; seed 2 sets this picture apart
    // from other clips.
    static const std::vector<CEncodedFrame> s_vec = EncodeH264(320, 240, 75, 25, 25, 2);
    return s_vec;
}

// Shared between the library's callback thread and the test. The vectors are accessed under lock,
// and the counters are atomic so WaitUntil predicates can read them without it.
struct CPlayed {
    std::mutex lock;
    std::vector<int64_t> vecTimesMs;
    std::vector<int> vecEndAfter;  // frames seen when each end came
    std::atomic<int> nFrames{0};
    std::atomic<int> nEnds{0};
    std::atomic<bool> bStopped{false};
    std::atomic<int> nAfterStop{0};
    // Set before playback starts. When above 0, the callback also writes each video frame into
    // that record.
    int iRecordId = 0;
};

// Null data or zero size is the end signal, and the callback records how many frames had arrived
// by then. Other video frames (iFrameType 0) are timed as seconds*1000+ms, so 10 s and 40 ms give
// 10040.
void OnPlayback(int /*lLoginID*/, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo, void* pUser)
{
    auto* p = static_cast<CPlayed*>(pUser);
    // Checked before the lock so that any call after the test's stop counts, including an end
    // signal.
    if (p->bStopped.load()) {
        p->nAfterStop.fetch_add(1);
    }
    std::lock_guard<std::mutex> lock(p->lock);
    if (pData == nullptr || nSize == 0) {
        p->vecEndAfter.push_back(p->nFrames.load());
        p->nEnds.fetch_add(1);
        return;
    }
    if (pInfo->stFrame.iFrameType != 0) {
        return;
    }
    p->vecTimesMs.push_back(static_cast<int64_t>(pInfo->stFrame.iSeconds) * 1000 + pInfo->stFrame.iMilliseconds);
    if (p->iRecordId > 0) {
        WriteKVH264Record(p->iRecordId, pData, nSize, pInfo->stFrame.iSeconds, pInfo->stFrame.iMilliseconds);
    }
    p->nFrames.fetch_add(1);
}

class CPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The camera replays Recording() at 25 fps from kFirst. Login is on channel 5, and the
        // callback receives m_played.
        m_camera.SetRecording(Recording(), 25, kFirst);
        m_iLogin = LoginTo(m_camera, 5);
        ASSERT_GT(m_iLogin, 0);
        ASSERT_GT(SDK_SetPlaybackCallback(m_iLogin, &OnPlayback, &m_played), 0);
    }
    void TearDown() override
    {
        // Stop, then unregister, then log out, so no callback reaches m_played once the fixture
        // goes away.
        if (m_iLogin > 0) {
            SDK_StopPlayback(m_iLogin);
            SDK_SetPlaybackCallback(m_iLogin, nullptr, nullptr);
            SDK_LogoutCamera(m_iLogin);
        }
    }
    int Start(int64_t llFrom, int64_t llTo)
    {
        // Converts camera seconds to the library's PlaybackTime.
        const PlaybackTime stStart = CMediaCamera::TimeOf(llFrom);
        const PlaybackTime stEnd = CMediaCamera::TimeOf(llTo);
        return SDK_StartPlayback(m_iLogin, &stStart, &stEnd);
    }

    CMediaCamera m_camera;
    CPlayed m_played;
    int m_iLogin = 0;
};

}  // namespace

TEST_F(CPlayback, DownloadSpeedDeliversEveryFrameWithRisingTimesThenTheEndOnce)
{
    // A range that covers the whole 3 s recording.
    ASSERT_GT(Start(kFirst - 3600, kFirst + 3600), 0);  // the whole day, as the panel asks
    ASSERT_GT(SDK_SetPlaybackSpeed(m_iLogin, 2), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_played.nEnds.load() >= 1; }));
    // Gives a second end signal time to arrive before the count is checked.
    SleepMs(300);
    std::lock_guard<std::mutex> lock(m_played.lock);
    EXPECT_EQ(m_played.nEnds.load(), 1);
    ASSERT_EQ(m_played.vecEndAfter.size(), 1u);
    // A value of 75 means every frame arrived before the end.
    EXPECT_EQ(m_played.vecEndAfter[0], 75) << "the end comes after the last frame";
    ASSERT_EQ(m_played.vecTimesMs.size(), 75u);
    EXPECT_EQ(m_played.vecTimesMs.front(), kFirst * 1000);
    for (size_t i = 1; i < m_played.vecTimesMs.size(); ++i) {
        EXPECT_GT(m_played.vecTimesMs[i], m_played.vecTimesMs[i - 1]) << i;
    }
    EXPECT_EQ(m_camera.LastSpeed(), 2);
}

TEST_F(CPlayback, PauseHoldsTheFramesAndStopEndsWithoutTheEndSignal)
{
    ASSERT_GT(Start(kFirst, kFirst + 60), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_played.nFrames.load() >= 5; }));
    ASSERT_GT(SDK_PausePlayback(m_iLogin, 1), 0);
    EXPECT_TRUE(m_camera.Paused());
    SleepMs(200);  // frames already on their way
    // Frames already in flight have arrived; from here the count must hold.
    const int nPaused = m_played.nFrames.load();
    SleepMs(500);
    EXPECT_EQ(m_played.nFrames.load(), nPaused);
    ASSERT_GT(SDK_PausePlayback(m_iLogin, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_played.nFrames.load() > nPaused + 3; }));

    ASSERT_GT(SDK_StopPlayback(m_iLogin), 0);
    // Set after Stop returns, so any callback that follows counts in nAfterStop.
    m_played.bStopped.store(true);
    EXPECT_EQ(m_camera.PlaybackStops(), 1);
    SleepMs(300);
    EXPECT_EQ(m_played.nAfterStop.load(), 0);
    EXPECT_EQ(m_played.nEnds.load(), 0);
}

TEST_F(CPlayback, SeekGoesOnFromTheKeyFrameAtTheNewTime)
{
    ASSERT_GT(Start(kFirst, kFirst + 60), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_played.nFrames.load() >= 2; }));
    const PlaybackTime stSeek = CMediaCamera::TimeOf(kFirst + 2);
    ASSERT_GT(SDK_SeekPlayback(m_iLogin, &stSeek), 0);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(m_played.lock);
        // Waits until a delivered frame is at or past the seek time.
        return !m_played.vecTimesMs.empty() && m_played.vecTimesMs.back() >= (kFirst + 2) * 1000;
    }));
    std::lock_guard<std::mutex> lock(m_played.lock);
    bool bJumped = false;
    for (size_t i = 1; i < m_played.vecTimesMs.size(); ++i) {
        // Frames are normally 40 ms apart, so a gap of 1000 ms or more can only come from the
        // seek. It must land on kFirst+2 s, the key frame at index 50 (50*40 = 2000 ms).
        if (m_played.vecTimesMs[i] - m_played.vecTimesMs[i - 1] >= 1000) {
            bJumped = true;
            EXPECT_EQ(m_played.vecTimesMs[i], (kFirst + 2) * 1000);
        }
    }
    EXPECT_TRUE(bJumped);
}

TEST_F(CPlayback, ABrokenConnectionEndsThePlaybackOnceAndARangeWithoutRecordingsIsRefused)
{
    // Two hours after kFirst lies beyond the 3 s recording.
    EXPECT_EQ(Start(kFirst + 7200, kFirst + 7300), wire::RESULT_NOT_FOUND);
    ASSERT_GT(Start(kFirst, kFirst + 60), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_played.nFrames.load() >= 3; }));
    m_camera.Fake().CloseConnections();
    ASSERT_TRUE(WaitUntil([&] { return m_played.nEnds.load() >= 1; }));
    SleepMs(300);
    EXPECT_EQ(m_played.nEnds.load(), 1);
    // The broken connection ended playback before all 75 frames arrived.
    EXPECT_LT(m_played.nFrames.load(), 75);
}

TEST_F(CPlayback, ADownloadIntoTheRecordLibraryHoldsEveryFrame)
{
    const std::string strDir = TempDir("download");
    const std::string strPath = strDir + "/record_20240301_100000_20240301_100059.mp4";
    m_played.iRecordId = CreateKVRecord(strPath.c_str());
    ASSERT_GT(m_played.iRecordId, 0);
    ASSERT_GT(Start(kFirst, kFirst + 59), 0);
    ASSERT_GT(SDK_SetPlaybackSpeed(m_iLogin, 2), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_played.nEnds.load() == 1; }));
    // Stop and unregister before release so that no late write reaches a released record.
    SDK_StopPlayback(m_iLogin);
    SDK_SetPlaybackCallback(m_iLogin, nullptr, nullptr);
    ASSERT_GE(ReleaseKVRecord(m_played.iRecordId), 0);
    const CMp4Info info = ProbeMp4(strPath);
    ASSERT_TRUE(info.bOpened);
    EXPECT_EQ(info.nPackets, 75);
    EXPECT_EQ(info.nDecoded, 75);
    // Key frames are at 0, 25 and 50 in the recording.
    EXPECT_EQ(info.nKeyPackets, 3);
    EXPECT_NEAR(info.dDurationSec, 3.0, 0.05);
}

namespace {

struct CStopper {
    std::atomic<int> nCalls{0};
    std::atomic<int> iStop{0};
};

// Calls Stop from inside the end callback and keeps its result; iStop stays 0 until the end
// arrives.
void StopAtTheEnd(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo*, void* pUser)
{
    auto* p = static_cast<CStopper*>(pUser);
    p->nCalls.fetch_add(1);
    if (pData == nullptr || nSize == 0) {
        p->iStop.store(SDK_StopPlayback(lLoginID));
    }
}

}  // namespace

TEST_F(CPlayback, StoppingFromInsideTheEndCallbackDoesNotHang)
{
    CStopper stopper;
    ASSERT_GT(SDK_SetPlaybackCallback(m_iLogin, &StopAtTheEnd, &stopper), 0);
    ASSERT_GT(Start(kFirst, kFirst + 59), 0);
    ASSERT_GT(SDK_SetPlaybackSpeed(m_iLogin, 2), 0);
    ASSERT_TRUE(WaitUntil([&] { return stopper.iStop.load() != 0; }));
    EXPECT_GT(stopper.iStop.load(), 0);
    // 75 frame calls plus one end call, and none after the stop.
    EXPECT_EQ(stopper.nCalls.load(), 76);
}

namespace {

struct CSlowReader {
    std::atomic<int> nFrames{0};
    std::atomic<int> nEnds{0};
    std::atomic<int> nOutOfOrder{0};
    // A plain int, because only the callback reads and writes it.
    int iLastSeq = -1;
};

void SlowFrame(int, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo, void* pUser)
{
    auto* p = static_cast<CSlowReader*>(pUser);
    if (pData == nullptr || nSize == 0) {
        p->nEnds.fetch_add(1);
        return;
    }
    // Sequences must run 0, 1, 2 and so on with no gap or repeat; iLastSeq starts at -1, so the
    // first must be 0.
    if (pInfo->stFrame.iSequence != p->iLastSeq + 1) {
        p->nOutOfOrder.fetch_add(1);
    }
    p->iLastSeq = pInfo->stFrame.iSequence;
    p->nFrames.fetch_add(1);
    // Holding the callback thread for 100 ms per frame makes 40 frames take at least 4 s.
    SleepMs(100);
}

}  // namespace

// A download written slower than the camera sends it: reading pauses (the camera waits), nothing is
// lost, and the paused connection is not taken for a silent one.
TEST(PlaybackFlow, ASlowCallbackHoldsTheCameraBackWithoutLosingFramesOrTheLogin)
{
    CMediaCamera camera;
    camera.Fake().SetKeepAlive(200, 1000);
    // 40 frames of 1 MiB each, filled with their index and marked key, are large enough that the
    // camera has to wait for the slow reader.
    std::vector<CEncodedFrame> vecBig(40);
    for (size_t i = 0; i < vecBig.size(); ++i) {
        vecBig[i].vecData.assign(1024 * 1024, static_cast<uint8_t>(i));
        vecBig[i].bKey = true;
        vecBig[i].iWidth = 320;
        vecBig[i].iHeight = 240;
    }
    camera.SetRecording(vecBig, 25, kFirst);
    const int iLogin = LoginTo(camera, 5);
    ASSERT_GT(iLogin, 0);
    CSlowReader reader;
    ASSERT_GT(SDK_SetPlaybackCallback(iLogin, &SlowFrame, &reader), 0);
    const PlaybackTime stStart = CMediaCamera::TimeOf(kFirst);
    const PlaybackTime stEnd = CMediaCamera::TimeOf(kFirst + 59);
    ASSERT_GT(SDK_StartPlayback(iLogin, &stStart, &stEnd), 0);
    ASSERT_GT(SDK_SetPlaybackSpeed(iLogin, 2), 0);
    // 30 s covers 40 x 100 ms of sleeping with room to spare.
    ASSERT_TRUE(WaitUntil([&] { return reader.nEnds.load() == 1; }, 30000));
    EXPECT_EQ(reader.nFrames.load(), 40);
    EXPECT_EQ(reader.nOutOfOrder.load(), 0);
    // The login survived the long pauses in reading.
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);
    SDK_LogoutCamera(iLogin);
}
