// SD-card playback on the command session: the start sequence and its failure steps, the frames
// fed to the playback library and reported to the sink, the end of playback, and stopping.
#include "CommandFixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The stream id that the fake hands back from KVPlay_OpenStream. Later tests check that the same
// id comes back in the following KVPlay calls.
constexpr int kPlayId = 31;
// A window handle value, used only to check that it reaches KVPlay_Play unchanged.
const HWND kWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7001));

class CPlaybackSink : public IPlaybackSink {
public:
    // Every member is guarded by m_mtx because StopWhileFramesArriveEndsTheSinkCalls delivers
    // frames from a second thread.
    void OnPlaybackTime(const FrameInfo& info) override
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_vecTimes.push_back(info.iSeconds);
    }
    void OnPlaybackVideoSize(int iWidth, int iHeight, CameraSession* pSession) override
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_vecSizes.push_back({iWidth, iHeight});
        // Keeps the session pointer from the last size report, so a test can check that the
        // session passes itself.
        m_pSession = pSession;
    }
    void OnPlaybackFinish() override
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        ++m_iFinished;
    }

    std::mutex m_mtx;
    std::vector<int> m_vecTimes;
    std::vector<std::pair<int, int>> m_vecSizes;
    CameraSession* m_pSession = nullptr;
    int m_iFinished = 0;
};

// All fields not set here stay zero. Only frame type, sub type, sequence, seconds and size are
// filled in.
SDK_FrameInfo _frame(int iType, int iSub, int iSeq, int iSeconds, int w, int h)
{
    SDK_FrameInfo info{};
    info.stFrame.iFrameType = iType;
    info.stFrame.bySub = static_cast<uint8_t>(iSub);
    info.stFrame.iSequence = iSeq;
    info.stFrame.iSeconds = iSeconds;
    info.stFrame.iWidth = w;
    info.stFrame.iHeight = h;
    return info;
}

class PlaybackCommand : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // A result of 0 from KVPlay_OpenStream counts as failure (-2 in
        // EachFailingStepHasItsCode), so each test opens with the positive id kPlayId.
        m_lib.SetResult("KVPlay_OpenStream", kPlayId);
    }

    int Start(CameraSession& session, IPlaybackSink* pSink)
    {
        // The window is always kWnd and the rectangle is 640×360 at the origin. These are the
        // values checked later in KVPlay_Play's arguments.
        return session.GetPlaybackStream(kWnd, QRect(0, 0, 640, 360), m_start, m_end, pSink);
    }

    PlaybackTime m_start{2024, 3, 15, 0, 0, 0};
    PlaybackTime m_end{2024, 3, 15, 23, 59, 59};
};

TEST_F(PlaybackCommand, StartSequenceAndArguments)
{
    auto pSession = MakeSession(true, COMMAND_SESSION);
    CPlaybackSink sink;
    ASSERT_EQ(Start(*pSession, &sink), 0);
    // The stream is opened first, the callback is set before SDK_StartPlayback asks the camera to
    // send, and KVPlay_Play comes last.
    EXPECT_EQ(m_lib.CallNames(), (std::vector<std::string>{"KVPlay_OpenStream", "SDK_SetPlaybackCallback",
                                                            "SDK_StartPlayback", "KVPlay_Play"}));
    EXPECT_EQ(OnlyCall("SDK_SetPlaybackCallback").m_vecArgs.at(2), reinterpret_cast<intptr_t>(pSession.get()));
    const SCameraCall start = OnlyCall("SDK_StartPlayback");
    // The start and end times are sent as two PlaybackTime records back to back: the start at
    // offset 0, the end at sizeof(PlaybackTime).
    EXPECT_EQ(RecordOf<PlaybackTime>(start, 0).iHour, 0);
    EXPECT_EQ(RecordOf<PlaybackTime>(start, sizeof(PlaybackTime)).iSecond, 59);
    // KVPlay_Play receives the stream id, the window handle, then x, y, width and height of the
    // rectangle.
    EXPECT_EQ(OnlyCall("KVPlay_Play").m_vecArgs,
              (std::vector<long long>{kPlayId, static_cast<long long>(reinterpret_cast<intptr_t>(kWnd)), 0, 0, 640, 360}));
    EXPECT_TRUE(m_lib.HasPlaybackCallback(kLoginId));
}

TEST_F(PlaybackCommand, EachFailingStepHasItsCode)
{
    // Each step's failure has its own code, -2 to -5 in call order. SetPlaybackCallback fails on 0
    // as well as on a negative answer. KVPlay_Play fails on -1 but succeeds on 0.
    const struct {
        const char* pszCall;
        int iAnswer;
        int iExpected;
    } cases[] = {{"KVPlay_OpenStream", 0, -2},       {"SDK_SetPlaybackCallback", 0, -3},
                 {"SDK_SetPlaybackCallback", -6, -3}, {"SDK_StartPlayback", 0, -4},
                 {"KVPlay_Play", -1, -5},             {"KVPlay_Play", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszCall) + " " + std::to_string(c.iAnswer));
        auto pSession = MakeSession(true, COMMAND_SESSION);
        m_lib.SetResult(c.pszCall, c.iAnswer);
        EXPECT_EQ(Start(*pSession, nullptr), c.iExpected);
        // Restores the default answer so the next case fails only at its own step: the stream id
        // for KVPlay_OpenStream, and 1 for the others.
        m_lib.SetResult(c.pszCall, c.pszCall == std::string("KVPlay_OpenStream") ? kPlayId : 1);
    }
    auto pSession = MakeSession(false, COMMAND_SESSION);
    // Without a login, the start returns -1 before any library call.
    EXPECT_EQ(Start(*pSession, nullptr), -1);
    EXPECT_TRUE(m_lib.Calls().empty());
}

TEST_F(PlaybackCommand, FramesGoToThePlaybackLibraryAndTheSink)
{
    auto pSession = MakeSession(true, COMMAND_SESSION);
    CPlaybackSink sink;
    ASSERT_EQ(Start(*pSession, &sink), 0);
    // Drops the start calls, so the lists below hold only what the frames caused.
    m_lib.ClearCalls();
    const unsigned char abyData[] = {0, 0, 0, 1, 0x65, 0x88};
    // The expected KVPlay_InputVideoData arguments are stream id, 0, sequence, 0 for the key frame
    // or 1 for any other, width, height, and the byte count 6.
    const SDK_FrameInfo key = _frame(WIRE_FRAME_VIDEO, WIRE_SUB_KEY_FRAME, 10, 1710460800, 1920, 1080);
    const SDK_FrameInfo delta = _frame(WIRE_FRAME_VIDEO, WIRE_SUB_OTHER_FRAME, 11, 1710460801, 1920, 1080);
    const SDK_FrameInfo audio = _frame(WIRE_FRAME_AUDIO, 0, 12, 1710460801, 0, 0);
    ASSERT_EQ(m_lib.FirePlaybackData(kLoginId, abyData, sizeof(abyData), &key), 0);
    ASSERT_EQ(m_lib.FirePlaybackData(kLoginId, abyData, sizeof(abyData), &delta), 0);
    ASSERT_EQ(m_lib.FirePlaybackData(kLoginId, abyData, sizeof(abyData), &audio), 0);
    // Frame information that is null, with data of non-zero size, is neither fed nor treated as
    // the end.
    ASSERT_EQ(m_lib.FirePlaybackData(kLoginId, abyData, sizeof(abyData), nullptr), 0);

    const auto fed = m_lib.Calls("KVPlay_InputVideoData");
    ASSERT_EQ(fed.size(), 2u) << "sound and frames without information are not fed";
    EXPECT_EQ(fed[0].m_vecArgs, (std::vector<long long>{kPlayId, 0, 10, 0, 1920, 1080, 6}));
    EXPECT_EQ(fed[0].m_vecBytes, std::vector<unsigned char>(std::begin(abyData), std::end(abyData)));
    EXPECT_EQ(fed[1].m_vecArgs, (std::vector<long long>{kPlayId, 0, 11, 1, 1920, 1080, 6}));
    EXPECT_EQ(sink.m_vecTimes, (std::vector<int>{1710460800})) << "only key frames move the timeline";
    // Both video frames report their size, while only the key frame reports a time.
    EXPECT_EQ(sink.m_vecSizes.size(), 2u);
    EXPECT_EQ(sink.m_pSession, pSession.get());
    EXPECT_EQ(sink.m_iFinished, 0);

    // The end: no data, or data with size 0.
    ASSERT_EQ(m_lib.FirePlaybackData(kLoginId, nullptr, 0, nullptr), 0);
    // Size 0 ends playback even when key frame information comes with it. Nothing more is fed, so
    // the feed count stays at 2.
    ASSERT_EQ(m_lib.FirePlaybackData(kLoginId, abyData, 0, &key), 0);
    EXPECT_EQ(sink.m_iFinished, 2);
    EXPECT_EQ(m_lib.CountCalls("KVPlay_InputVideoData"), 2);
}

TEST_F(PlaybackCommand, StopDetachesAndClosesTheStream)
{
    auto pSession = MakeSession(true, COMMAND_SESSION);
    CPlaybackSink sink;
    ASSERT_EQ(Start(*pSession, &sink), 0);
    m_lib.ClearCalls();
    // The camera is stopped first and the callback detached, before the playback stream is stopped
    // and closed.
    ASSERT_EQ(pSession->StopPlayBack(), 0);
    EXPECT_EQ(m_lib.CallNames(), (std::vector<std::string>{"SDK_StopPlayback", "SDK_SetPlaybackCallback", "KVPlay_Stop",
                                                            "KVPlay_CloseStream"}));
    EXPECT_FALSE(m_lib.HasPlaybackCallback(kLoginId));
    EXPECT_EQ(OnlyCall("KVPlay_CloseStream").m_vecArgs, (std::vector<long long>{kPlayId}));
    // The first stop released the stream, so this second stop has nothing to stop.
    EXPECT_EQ(pSession->StopPlayBack(), -1) << "no stream any more";

    // A new playback opens a new stream.
    m_lib.ClearCalls();
    ASSERT_EQ(Start(*pSession, &sink), 0);
    // The old stream was closed, so the next start must open a fresh one.
    EXPECT_EQ(m_lib.CountCalls("KVPlay_OpenStream"), 1);
}

TEST_F(PlaybackCommand, RefusedStopKeepsTheStreamForReuse)
{
    // If either KVPlay_Stop or KVPlay_CloseStream refuses, StopPlayBack returns -2 and the session
    // keeps kPlayId. The next start then reuses it, without another KVPlay_OpenStream.
    for (const char* pszRefusing : {"KVPlay_Stop", "KVPlay_CloseStream"}) {
        SCOPED_TRACE(pszRefusing);
        auto pSession = MakeSession(true, COMMAND_SESSION);
        ASSERT_EQ(Start(*pSession, nullptr), 0);
        m_lib.SetResult(pszRefusing, -1);
        EXPECT_EQ(pSession->StopPlayBack(), -2);
        m_lib.SetResult(pszRefusing, 0);
        m_lib.ClearCalls();
        EXPECT_EQ(pSession->getKVPlayID(), kPlayId);
        ASSERT_EQ(Start(*pSession, nullptr), 0);
        EXPECT_EQ(m_lib.CountCalls("KVPlay_OpenStream"), 0);
    }
}

TEST_F(PlaybackCommand, NoSinkCallAfterStop)
{
    auto pSession = MakeSession(true, COMMAND_SESSION);
    CPlaybackSink sink;
    ASSERT_EQ(Start(*pSession, &sink), 0);
    ASSERT_EQ(pSession->StopPlayBack(), 0);
    // A library that still delivered after the detach would find no sink.
    const unsigned char abyData[] = {1, 2, 3};
    const SDK_FrameInfo key = _frame(WIRE_FRAME_VIDEO, WIRE_SUB_KEY_FRAME, 1, 100, 640, 360);
    // The fake returns 1 when no callback is attached, so no frame reaches the sink.
    EXPECT_EQ(m_lib.FirePlaybackData(kLoginId, abyData, 3, &key), 1) << "callback detached";
    EXPECT_TRUE(sink.m_vecTimes.empty());
}

// A sink that asks the session from inside the callback, as a careless panel might, while the
// user-interface thread stops the playback: the stop finishes, and no call reaches the sink after it.
TEST_F(PlaybackCommand, StopWhileFramesArriveEndsTheSinkCalls)
{
    // The call to getKVPlayID from inside the callback runs while StopPlayBack may be running on
    // the test thread. The test completing shows that neither waits on the other forever.
    class CAskingSink : public CPlaybackSink {
    public:
        void OnPlaybackVideoSize(int iWidth, int iHeight, CameraSession* pSession) override
        {
            pSession->getKVPlayID();
            // m_iLate counts only size reports that run after StopPlayBack has returned and
            // bStopped has been set.
            if (m_pbStopped->load())
                ++m_iLate;
            CPlaybackSink::OnPlaybackVideoSize(iWidth, iHeight, pSession);
        }
        std::atomic<bool>* m_pbStopped = nullptr;
        std::atomic<int> m_iLate{0};
    };
    std::atomic<bool> bStopped{false};
    std::atomic<bool> bDone{false};
    CAskingSink sink;
    sink.m_pbStopped = &bStopped;
    auto pSession = MakeSession(true, COMMAND_SESSION);
    ASSERT_EQ(Start(*pSession, &sink), 0);
    // Turns the fake's call recording off before the feeder thread starts firing frames in a loop.
    m_lib.SetRecording(false);

    const unsigned char abyData[] = {1, 2, 3};
    const SDK_FrameInfo key = _frame(WIRE_FRAME_VIDEO, WIRE_SUB_KEY_FRAME, 1, 100, 640, 360);
    std::atomic<int> iFired{0};
    std::thread feeder([&] {
        while (!bDone.load()) {
            // FirePlaybackData returns 0 while the callback is attached and a non-zero value once
            // it is detached. iFired therefore counts deliveries, and the loop yields after the
            // stop.
            if (m_lib.FirePlaybackData(kLoginId, abyData, 3, &key) == 0)
                ++iFired;
            else
                std::this_thread::yield();
        }
    });
    // Waiting for 20 delivered frames makes the stop run while frames are still arriving.
    while (iFired.load() < 20)
        std::this_thread::yield();
    EXPECT_EQ(pSession->StopPlayBack(), 0);
    // This is set only after StopPlayBack returns, so any report counted late began after the stop
    // had finished.
    bStopped.store(true);
    // 30 ms gives the feeder time to attempt further deliveries after the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    bDone.store(true);
    feeder.join();
    EXPECT_EQ(sink.m_iLate.load(), 0);
}

TEST_F(PlaybackCommand, PauseSpeedSeekArguments)
{
    auto pSession = MakeSession(true, COMMAND_SESSION);
    ASSERT_EQ(pSession->SetPausePlayback(1), 0);
    ASSERT_EQ(pSession->SetPausePlayback(0), 0);
    ASSERT_EQ(pSession->SDK_SetPlaybackSpeed(4), 0);
    const PlaybackTime seek{2024, 3, 15, 7, 30, 0};
    ASSERT_EQ(pSession->SeekPlayback(seek), 0);
    const auto pauses = m_lib.Calls("SDK_PausePlayback");
    ASSERT_EQ(pauses.size(), 2u);
    // Pause and speed calls pass the login id and the caller's value unchanged, in call order.
    EXPECT_EQ(pauses[0].m_vecArgs, (std::vector<long long>{kLoginId, 1}));
    EXPECT_EQ(pauses[1].m_vecArgs, (std::vector<long long>{kLoginId, 0}));
    EXPECT_EQ(OnlyCall("SDK_SetPlaybackSpeed").m_vecArgs, (std::vector<long long>{kLoginId, 4}));
    // The seek time is sent as the raw bytes of the PlaybackTime record.
    EXPECT_EQ(OnlyCall("SDK_SeekPlayback").m_vecBytes, BytesOf(seek));
}

}  // namespace
