// The camera library's live stream against a fake camera: frames to the callback with the frame-info
// layout, pictures on the window's surface, key frames on request, moving and hiding, stopping while
// frames flood in, snapshots, local MP4 recording, sound and damaged streams.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MediaTestEnv.h"
#include "media/AudioSink.h"
#include "media/CountingSurface.h"
#include "wire/ResultCodes.h"

using namespace mediatest;

namespace {

// Two distinct window values; each test pairs one with a CCountingSurface through CRegistration
// and passes the same value to SDK_RealPlay, which routes that stream's pictures to that surface.
void* const kCell = reinterpret_cast<void*>(0x8101);
void* const kCell2 = reinterpret_cast<void*>(0x8102);

// Built once and shared by the tests: 50 frames of 320×240, with a key frame every 25 frames,
// which the recording test's one-second bound relies on.
const std::vector<CEncodedFrame>& Live320()
{
    static const std::vector<CEncodedFrame> s_vec = EncodeH264(320, 240, 50, 25, 25);
    return s_vec;
}

// What the frame callback saw, read from the frame info by its byte offsets.
struct CSeen {
    // Guards iLastSeq and the size and time fields; the callback thread writes them together and
    // the test reads them together.
    std::mutex lock;
    std::atomic<int> nFrames{0};
    std::atomic<int> nKeys{0};
    std::atomic<int> nSound{0};
    std::atomic<int> nLayoutErrors{0};
    // Set by the test once a stop has returned; from then on each callback adds to nAfterStop,
    // which must stay 0.
    std::atomic<bool> bAfterStop{false};
    std::atomic<int> nAfterStop{0};
    // -1 means no video frame has come yet, so the first frame skips the consecutive-sequence
    // check.
    int iLastSeq = -1;
    int iWidth = 0;
    int iHeight = 0;
    int iSeconds = 0;
};

template <class T>
T _at(const SDK_FrameInfo* p, size_t nOffset)
{
    T v{};
    // memcpy from a byte offset reads the field whatever its alignment and whatever the struct
    // names its members, so the test checks the layout that clients see by offset.
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(p) + nOffset, sizeof(T));
    return v;
}

void OnFrame(int /*lLoginID*/, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo, void* pUser)
{
    auto* pSeen = static_cast<CSeen*>(pUser);
    if (pSeen->bAfterStop.load()) {
        pSeen->nAfterStop.fetch_add(1);
    }
    const int32_t iType = _at<int32_t>(pInfo, 0);
    // Any non-zero type is counted as sound and skips the video checks.
    if (iType != 0) {
        pSeen->nSound.fetch_add(1);
        return;
    }
    const int32_t iSeq = _at<int32_t>(pInfo, 8);
    const uint8_t bySub = _at<uint8_t>(pInfo, 12);
    const int32_t iMs = _at<int32_t>(pInfo, 20);
    const unsigned char* pPtr = _at<const unsigned char*>(pInfo, offsetof(SDK_FrameInfo, pData));
    const int32_t nLength = _at<int32_t>(pInfo, offsetof(SDK_FrameInfo, nLength));
    std::lock_guard<std::mutex> lock(pSeen->lock);
    // A layout error is a data pointer or length that disagrees with the arguments, a millisecond
    // field outside 0..999, or a sequence number that is not one more than the last; e.g. 41 after
    // 39 counts as an error.
    if (pPtr != pData || nLength != nSize || iMs < 0 || iMs > 999 || (pSeen->iLastSeq >= 0 && iSeq != pSeen->iLastSeq + 1)) {
        pSeen->nLayoutErrors.fetch_add(1);
    }
    pSeen->iLastSeq = iSeq;
    // Sub type 0 is counted as a key frame.
    if (bySub == 0) {
        pSeen->nKeys.fetch_add(1);
    }
    pSeen->iWidth = _at<int32_t>(pInfo, 24);
    pSeen->iHeight = _at<int32_t>(pInfo, 28);
    pSeen->iSeconds = _at<int32_t>(pInfo, 16);
    pSeen->nFrames.fetch_add(1);
}

class CLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The camera delivers Live320 at 25 (0 would mean as fast as the library takes them)
        // before the login, so every test starts with a working login.
        m_camera.SetLiveFrames(Live320(), 25);
        m_iLogin = LoginTo(m_camera);
        ASSERT_GT(m_iLogin, 0);
    }
    void TearDown() override
    {
        // A test that logs out by itself sets m_iLogin to 0, so the login is not ended twice.
        if (m_iLogin > 0) {
            SDK_LogoutCamera(m_iLogin);
        }
    }
    int Play(void* hWnd, int w, int h)
    {
        SDK_PlayInfo stInfo{hWnd, 1, 1, w, h};
        // Returns the play handle, or a value of 0 or less when the start fails.
        return SDK_RealPlay(m_iLogin, &stInfo, 0);
    }

    CMediaCamera m_camera;
    int m_iLogin = 0;
};

}  // namespace

TEST_F(CLive, FramesReachTheCallbackWithTheFrameInfoLayoutAndTheSurfaceScaled)
{
    // The offsets read in OnFrame are measured from the start of the frame info, which this pins
    // to stFrame.
    static_assert(offsetof(SDK_FrameInfo, stFrame) == 0);
    media::CCountingSurface surface(640, 480);
    media::CCountingSurface::CRegistration reg(&surface, kCell);
    CSeen seen;
    // The surface is 640×480 but the play asks for 320×180, so pictures are scaled to the
    // requested size while keeping the 320×240 source size, as checked below.
    const int iHandle = Play(kCell, 320, 180);
    ASSERT_GT(iHandle, 0);
    // As the client does: the callback after the stream started, then a key frame asked for.
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &OnFrame, &seen), 0);
    EXPECT_GT(SDK_SetForceIFrame(m_iLogin), 0);
    // The force request reaches the camera exactly once.
    EXPECT_EQ(m_camera.ForceKeyRequests(), 1);
    ASSERT_TRUE(WaitUntil([&] { return seen.nFrames.load() >= 30 && surface.Presented() >= 30; }));
    EXPECT_EQ(seen.nLayoutErrors.load(), 0);
    EXPECT_GE(seen.nKeys.load(), 1);
    {
        std::lock_guard<std::mutex> lock(seen.lock);
        EXPECT_EQ(seen.iWidth, 320);
        EXPECT_EQ(seen.iHeight, 240);
        EXPECT_GT(seen.iSeconds, 1600000000);
    }
    media::CVideoPicture last = surface.Last();
    EXPECT_EQ(last.iSourceWidth, 320);
    EXPECT_EQ(last.iSourceHeight, 240);
    EXPECT_EQ(last.iWidth, 320);
    EXPECT_EQ(last.iHeight, 180);

    // The picture follows SDK_MoveWindow; a zero rectangle hides it.
    ASSERT_GT(SDK_MoveWindow(m_iLogin, 5, 6, 100, 50), 0);
    // The new size applies from a later frame on, hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return surface.Last().iWidth == 100; }));
    last = surface.Last();
    EXPECT_EQ(last.iX, 5);
    EXPECT_EQ(last.iY, 6);
    EXPECT_EQ(last.iHeight, 50);
    ASSERT_GT(SDK_MoveWindow(m_iLogin, 0, 0, 0, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return surface.Cleared() >= 1; }));
    // Lets frames already on their way arrive first; after that the presented count must stay
    // still for 300 ms.
    SleepMs(100);
    const int nHidden = surface.Presented();
    SleepMs(300);
    EXPECT_EQ(surface.Presented(), nHidden);

    // A second login's stream gets its own handle; stopping clears the picture.
    CMediaCamera second;
    second.SetLiveFrames(Live320(), 25);
    const int iLogin2 = LoginTo(second);
    ASSERT_GT(iLogin2, 0);
    SDK_PlayInfo stInfo2{kCell2, 1, 1, 160, 120};
    const int iHandle2 = SDK_RealPlay(iLogin2, &stInfo2, 0);
    EXPECT_GT(iHandle2, 0);
    // A second login's stream must not reuse the first one's handle.
    EXPECT_NE(iHandle2, iHandle);
    EXPECT_GT(SDK_StopRealPlay(m_iLogin, 5000), 0);
    EXPECT_EQ(m_camera.LiveStops(), 1);
    EXPECT_GE(surface.Cleared(), 1);
    // Once the stream has stopped, the login has no stream to move.
    EXPECT_EQ(SDK_MoveWindow(m_iLogin, 0, 0, 10, 10), SDK_ERR_NO_STREAM);
    SDK_LogoutCamera(iLogin2);
}

TEST_F(CLive, RefusedStartsLeaveNothingAndDeadIdsFailQuietly)
{
    m_camera.SetLiveRefusal(wire::RESULT_BAD_CHANNEL);
    // The camera's refusal code is passed back unchanged, and no stream is left behind.
    EXPECT_EQ(Play(kCell, 320, 180), wire::RESULT_BAD_CHANNEL);
    EXPECT_EQ(SDK_MoveWindow(m_iLogin, 0, 0, 10, 10), SDK_ERR_NO_STREAM);
    EXPECT_EQ(SDK_RealPlay(m_iLogin, nullptr, 0), SDK_ERR_ARGUMENT);
    // Zero, negative and unknown ids all fail with a value of 0 or less, and nothing crashes.
    for (const int iId : {0, -1, 99999999}) {
        EXPECT_LE(SDK_StopRealPlay(iId, 100), 0);
        EXPECT_LE(SDK_GetSnapShot(iId, "x.jpg"), 0);
        EXPECT_LE(SDK_SetForceIFrame(iId), 0);
    }
}

TEST_F(CLive, StopWhileFramesFloodReturnsPromptlyAndNoCallbackFollows)
{
    m_camera.SetLiveFrames(Live320(), 0);  // as fast as the library takes them
    media::CCountingSurface surface(320, 240);
    media::CCountingSurface::CRegistration reg(&surface, kCell);
    CSeen seen;
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &OnFrame, &seen), 0);
    ASSERT_GT(Play(kCell, 160, 120), 0);
    ASSERT_TRUE(WaitUntil([&] { return seen.nFrames.load() >= 300; }));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_GT(SDK_StopRealPlay(m_iLogin, 5000), 0);
    const auto tStop = std::chrono::steady_clock::now() - t0;
    // Set only after the stop has returned, so callbacks still running during the stop are not
    // counted.
    seen.bAfterStop.store(true);
    // Hang guard: the stop must not sit out its 5 s time-out behind the flood.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(tStop).count(), 4000);
    // Any callback that came after the stop would show up within these 300 ms.
    SleepMs(300);
    EXPECT_EQ(seen.nAfterStop.load(), 0);
    EXPECT_EQ(seen.nLayoutErrors.load(), 0);
    // The login is still good and streams again.
    m_camera.SetLiveFrames(Live320(), 25);
    const int nBefore = seen.nFrames.load();
    // Cleared so that frames from the new stream are not counted as after the stop.
    seen.bAfterStop.store(false);
    ASSERT_GT(Play(kCell, 160, 120), 0);
    EXPECT_TRUE(WaitUntil([&] { return seen.nFrames.load() > nBefore + 10; }));
}

TEST_F(CLive, StartsAndStopsFromSeveralThreadsAtOnceEndEveryStreamThreadOnce)
{
    // Replacing starts and stops race on the same login's stream while frames flood in: each stream
    // thread must be ended once (never joined twice), and after the last stop no callback follows.
    // (Every start begins a new sequence, so the callback's sequence check does not apply here.)
    m_camera.SetLiveFrames(Live320(), 0);
    CSeen seen;
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &OnFrame, &seen), 0);
    ASSERT_GT(Play(nullptr, 0, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return seen.nFrames.load() >= 20; }));
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 4; ++t) {
        vecThreads.emplace_back([this, t] {
            for (int i = 0; i < 15; ++i) {
                // Even workers begin with a play and odd ones with a stop; each does 8 of one and
                // 7 of the other, so 30 plays and 30 stops in all.
                if ((t + i) % 2 == 0) {
                    Play(nullptr, 0, 0);
                } else {
                    SDK_StopRealPlay(m_iLogin, 2000);
                }
            }
        });
    }
    for (std::thread& th : vecThreads) {
        th.join();
    }
    // One more stop after every worker has ended, whatever call came last.
    SDK_StopRealPlay(m_iLogin, 2000);
    seen.bAfterStop.store(true);
    SleepMs(300);
    EXPECT_EQ(seen.nAfterStop.load(), 0);
    // The login still streams.
    m_camera.SetLiveFrames(Live320(), 25);
    const int nBefore = seen.nFrames.load();
    seen.bAfterStop.store(false);
    ASSERT_GT(Play(nullptr, 0, 0), 0);
    EXPECT_TRUE(WaitUntil([&] { return seen.nFrames.load() > nBefore + 10; }));
}

namespace {

struct CSelfStop {
    std::atomic<int> nCalls{0};
    std::atomic<int> iResult{0};
};

void StopFromInside(int lLoginID, const unsigned char*, int, const SDK_FrameInfo*, void* pUser)
{
    auto* p = static_cast<CSelfStop*>(pUser);
    // fetch_add returns the count from before this call, so the sixth callback (count 5 before it)
    // stops the stream from the stream's own thread.
    if (p->nCalls.fetch_add(1) == 5) {
        p->iResult.store(SDK_StopRealPlay(lLoginID, 100));
    }
}

}  // namespace

TEST_F(CLive, StopFromInsideTheCallbackEndsTheCallbacks)
{
    m_camera.SetLiveFrames(Live320(), 0);
    CSelfStop self;
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &StopFromInside, &self), 0);
    ASSERT_GT(Play(nullptr, 0, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return self.nCalls.load() > 5; }));
    SleepMs(300);
    // Exactly six calls after 300 ms means the stopping callback was the last one, and the result
    // below shows the stop succeeded from inside it.
    EXPECT_EQ(self.nCalls.load(), 6);
    EXPECT_GT(self.iResult.load(), 0);
}

TEST_F(CLive, SnapshotsInEachFormatAndRefusals)
{
    const std::string strDir = TempDir("live_snapshot");
    EXPECT_EQ(SDK_GetSnapShot(m_iLogin, (strDir + "/none.jpg").c_str()), SDK_ERR_NO_STREAM);
    ASSERT_GT(Play(nullptr, 0, 0), 0);  // no window: the stream is still decoded for snapshots
    // The extension picks the format: JPEG, PNG or BMP.
    for (const char* pszName : {"image_0301_10_00_01.jpg", "image_0301_10_00_02.png", "image_0301_10_00_03.bmp"}) {
        SCOPED_TRACE(pszName);
        const std::string strPath = strDir + "/" + pszName;
        ASSERT_GT(SDK_GetSnapShot(m_iLogin, strPath.c_str()), 0);
        const CImageInfo info = ProbeImage(strPath);
        EXPECT_TRUE(info.bDecoded);
        EXPECT_EQ(info.iWidth, 320);
        EXPECT_EQ(info.iHeight, 240);
    }
    // The path treats the JPEG written above as a folder, so nothing can be written there.
    EXPECT_EQ(SDK_GetSnapShot(m_iLogin, (strDir + "/image_0301_10_00_01.jpg/x.jpg").c_str()), SDK_ERR_FILE);
    // An unknown extension is refused as an argument error, as is a null path.
    EXPECT_EQ(SDK_GetSnapShot(m_iLogin, (strDir + "/x.tiff").c_str()), SDK_ERR_ARGUMENT);
    EXPECT_EQ(SDK_GetSnapShot(m_iLogin, nullptr), SDK_ERR_ARGUMENT);
}

TEST_F(CLive, LocalRecordingIsAValidMp4OfTheFramesItGot)
{
    const std::string strDir = TempDir("live_record");
    const std::string strPath = strDir + "/save_video/save0301_100000.mp4";  // the folder does not exist yet
    EXPECT_EQ(SDK_RecordMP4(m_iLogin, strPath.c_str()), SDK_ERR_NO_STREAM);
    CSeen seen;
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &OnFrame, &seen), 0);
    ASSERT_GT(Play(nullptr, 0, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return seen.nFrames.load() >= 5; }));
    ASSERT_GT(SDK_RecordMP4(m_iLogin, strPath.c_str()), 0);
    // A second recording on the same login is refused while one is running.
    EXPECT_EQ(SDK_RecordMP4(m_iLogin, (strDir + "/second.mp4").c_str()), SDK_ERR_BUSY);
    SleepMs(3000);
    ASSERT_GT(SDK_StopRecordMP4(m_iLogin), 0);
    // After the stop nothing is recording, so a second stop reports no stream.
    EXPECT_EQ(SDK_StopRecordMP4(m_iLogin), SDK_ERR_NO_STREAM);

    const CMp4Info info = ProbeMp4(strPath);
    ASSERT_TRUE(info.bOpened);
    EXPECT_EQ(info.iCodecId, AV_CODEC_ID_H264);
    EXPECT_EQ(info.iWidth, 320);
    EXPECT_EQ(info.iHeight, 240);
    EXPECT_GE(info.nKeyPackets, 1);
    // Every packet must decode, which shows the file was finished properly.
    EXPECT_EQ(info.nDecoded, info.nPackets);
    // About 3 s minus the wait for the first key frame (at most one second at this GOP).
    EXPECT_GE(info.nPackets, 40);
    EXPECT_LE(info.nPackets, 80);
    // The duration is the frames' camera times: one frame per 40 ms.
    EXPECT_NEAR(info.dDurationSec, info.nPackets * 0.040, 0.25);

    // Here the finished MP4 is used as a folder, so the file cannot be created.
    EXPECT_EQ(SDK_RecordMP4(m_iLogin, (strDir + "/save_video/save0301_100000.mp4/x.mp4").c_str()), SDK_ERR_FILE);
}

TEST_F(CLive, RecordingIsFinishedByTheStreamEndAndByABrokenConnection)
{
    const std::string strDir = TempDir("live_record_end");
    ASSERT_GT(Play(nullptr, 0, 0), 0);
    ASSERT_GT(SDK_RecordMP4(m_iLogin, (strDir + "/stopped.mp4").c_str()), 0);
    SleepMs(1500);
    ASSERT_GT(SDK_StopRealPlay(m_iLogin, 5000), 0);
    CMp4Info info = ProbeMp4(strDir + "/stopped.mp4");
    EXPECT_TRUE(info.bOpened);
    EXPECT_GT(info.nPackets, 0);
    EXPECT_EQ(info.nDecoded, info.nPackets);
    // The stream's stop already closed the file, and a later SDK_StopRecordMP4 still succeeds.
    EXPECT_GT(SDK_StopRecordMP4(m_iLogin), 0) << "the file was finished by the stream's end";

    ASSERT_GT(Play(nullptr, 0, 0), 0);
    ASSERT_GT(SDK_RecordMP4(m_iLogin, (strDir + "/broken.mp4").c_str()), 0);
    SleepMs(1500);
    // Dropping the camera's connections must finish the file by itself; the wait polls until it
    // opens with packets in it.
    m_camera.Fake().CloseConnections();
    ASSERT_TRUE(WaitUntil([&] {
        const CMp4Info i = ProbeMp4(strDir + "/broken.mp4");
        return i.bOpened && i.nPackets > 0;
    }));
    info = ProbeMp4(strDir + "/broken.mp4");
    EXPECT_EQ(info.nDecoded, info.nPackets);
}

TEST_F(CLive, LogoutFinishesTheRecording)
{
    const std::string strDir = TempDir("live_record_logout");
    ASSERT_GT(Play(nullptr, 0, 0), 0);
    ASSERT_GT(SDK_RecordMP4(m_iLogin, (strDir + "/logout.mp4").c_str()), 0);
    SleepMs(1500);
    ASSERT_GT(SDK_LogoutCamera(m_iLogin), 0);
    // Cleared so TearDown does not log out a second time.
    m_iLogin = 0;
    const CMp4Info info = ProbeMp4(strDir + "/logout.mp4");
    EXPECT_TRUE(info.bOpened);
    EXPECT_GT(info.nPackets, 0);
}

namespace {

// Records what the library asks of the sink; the fields are atomic because calls come from the
// stream thread while the test reads them.
class CTestSink : public media::IAudioSink {
public:
    bool Open(int iSampleRate, int iChannels) override
    {
        m_iRate.store(iSampleRate);
        m_iChannels.store(iChannels);
        m_nOpens.fetch_add(1);
        return true;
    }
    void Write(const int16_t*, int nFrames) override { m_llFrames.fetch_add(nFrames); }
    void Close() override { m_nCloses.fetch_add(1); }

    std::atomic<int> m_iRate{0};
    std::atomic<int> m_iChannels{0};
    std::atomic<int> m_nOpens{0};
    std::atomic<int> m_nCloses{0};
    std::atomic<long long> m_llFrames{0};
};

}  // namespace

TEST_F(CLive, SoundGoesToTheSinkWhileSoundAndSpeakerAreOn)
{
    CTestSink sink;
    // The test's sink takes the library's sound until SetAudioSink(nullptr) at the end.
    media::SetAudioSink(&sink);
    m_camera.SetSound(WIRE_AUDIO_G711U, 8000, 1, std::vector<uint8_t>(320, 0xFF));
    CSeen seen;
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &OnFrame, &seen), 0);
    ASSERT_GT(Play(nullptr, 0, 0), 0);
    int bPlaying = -1;
    ASSERT_GT(SDK_IsPlayingSound(m_iLogin, &bPlaying), 0);
    // Sound is off until both SDK_OpenSound and SDK_OpenClientSpeaker have been called.
    EXPECT_EQ(bPlaying, 0);

    ASSERT_GT(SDK_OpenSound(m_iLogin), 0);
    ASSERT_GT(SDK_OpenClientSpeaker(m_iLogin), 0);
    EXPECT_EQ(m_camera.SoundStarts(), 1);
    // 3200 frames is 0.4 s of sound at 8000 Hz mono.
    ASSERT_TRUE(WaitUntil([&] { return sink.m_llFrames.load() >= 3200; }));
    EXPECT_EQ(sink.m_iRate.load(), 8000);
    EXPECT_EQ(sink.m_iChannels.load(), 1);
    EXPECT_GT(seen.nSound.load(), 0) << "sound frames reach the frame callback too";
    ASSERT_GT(SDK_IsPlayingSound(m_iLogin, &bPlaying), 0);
    EXPECT_EQ(bPlaying, 1);

    ASSERT_GT(SDK_CloseClientSpeaker(), 0);
    EXPECT_GE(sink.m_nCloses.load(), 1);
    ASSERT_GT(SDK_IsPlayingSound(m_iLogin, &bPlaying), 0);
    EXPECT_EQ(bPlaying, 0);
    // Lets writes already under way finish; after that the frame count must stay still for 300 ms.
    SleepMs(200);
    const long long llSilenced = sink.m_llFrames.load();
    SleepMs(300);
    EXPECT_EQ(sink.m_llFrames.load(), llSilenced);
    ASSERT_GT(SDK_CloseSound(m_iLogin), 0);
    // SDK_CloseSound ends the camera's sound exactly once.
    EXPECT_EQ(m_camera.SoundStops(), 1);
    media::SetAudioSink(nullptr);
}

TEST_F(CLive, DamagedFramesDoNotStopThePicture)
{
    // Key frames every 10 frames; damage hits P frames, a key frame and a truncated unit, the last
    // GOP (40..49) is whole.
    std::vector<CEncodedFrame> vecFrames = EncodeH264(320, 240, 50, 25, 10, 1);
    // With key frames at 0, 10, 20 and so on, frames 3, 4 and 26 are P frames and 20 is a key
    // frame; every fifth byte from offset 6 on is flipped, leaving the first six bytes as they
    // were.
    for (size_t i : {3u, 4u, 20u, 26u}) {
        auto& v = vecFrames[i].vecData;
        for (size_t b = 6; b < v.size(); b += 5) {
            v[b] ^= 0xA5;
        }
    }
    // Frame 33 loses its second half.
    vecFrames[33].vecData.resize(vecFrames[33].vecData.size() / 2);
    m_camera.SetLiveFrames(vecFrames, 50, false);
    media::CCountingSurface surface(320, 240);
    media::CCountingSurface::CRegistration reg(&surface, kCell);
    CSeen seen;
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &OnFrame, &seen), 0);
    ASSERT_GT(Play(kCell, 320, 240), 0);
    // Every frame still reaches the callback, even those that fail to decode.
    ASSERT_TRUE(WaitUntil([&] { return seen.nFrames.load() == 50; }));
    SleepMs(300);
    // The whole last GOP decodes, so frame 49 must be the picture shown.
    EXPECT_EQ(surface.Last().iSequence, 49) << "the last frame, after the damage, is shown";
    EXPECT_GE(surface.Presented(), 20);
    EXPECT_EQ(surface.Last().iSourceWidth, 320);
}

TEST_F(CLive, FullHdAt25FramesPerSecond)
{
    // Built once, since encoding Full HD is slow.
    static const std::vector<CEncodedFrame> s_vecHd = EncodeH264(1920, 1080, 50, 25, 25);
    m_camera.SetLiveFrames(s_vecHd, 25, false);
    media::CCountingSurface surface(960, 540);
    media::CCountingSurface::CRegistration reg(&surface, kCell);
    CSeen seen;
    ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &OnFrame, &seen), 0);
    ASSERT_GT(Play(kCell, 960, 540), 0);
    // Fifty Full HD frames get a longer wait limit of 20000.
    ASSERT_TRUE(WaitUntil([&] { return seen.nFrames.load() == 50; }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return surface.Last().iSequence == 49; }));
    const media::CVideoPicture last = surface.Last();
    EXPECT_EQ(last.iSourceWidth, 1920);
    EXPECT_EQ(last.iSourceHeight, 1080);
    // The 1920×1080 source is scaled to half size to fit the 960×540 play.
    EXPECT_EQ(last.iWidth, 960);
    EXPECT_EQ(last.iHeight, 540);
    EXPECT_EQ(seen.nLayoutErrors.load(), 0);
}
