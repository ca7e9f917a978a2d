// SD-card playback and download over the wire on the command session: recorded times in order
// across gaps, pause, seek, speed, the end signal exactly once, unpaced downloads of exactly the range.
#include <algorithm>
#include <chrono>
#include <set>

#include "MediaCheck.h"
#include "SimFixture.h"
#include "model/WallClock.h"
#include "wire/Messages.h"
#include "wire/RecordCodec.h"
#include "wire/ResultCodes.h"

namespace simtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kFps = 10;  // recorded frames per second

int64_t _at(const char* psz)
{
    camsim::CWallTime t;
    EXPECT_TRUE(camsim::ParseWallTime(psz, t)) << psz;
    return camsim::Compose(t);
}

PlaybackTime _time(const char* psz)
{
    const camsim::CWallTime t = camsim::BreakDown(_at(psz));
    return PlaybackTime{t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute, t.iSecond};
}

// Frame time in milliseconds of camera wall-clock time.
int64_t _ms(const CMediaFrame& f)
{
    return int64_t(f.stInfo.iSeconds) * 1000 + f.stInfo.iMilliseconds;
}

class PlaybackMediaTest : public CSimTest {
protected:
    // Recordings on 2024-05-02: 10:00:00-10:00:03, 10:01:00-10:01:02 and 10:05:00-10:05:02.
    void SetUp() override
    {
        CSimTest::SetUp();
        camsim::CHostOptions opt = Options(1);
        opt.uIdleMs = 120000;
        camsim::CHostOptions::CCameraOverride o;
        o.iIndex = 1;
        o.iRecordDays = 0;
        opt.vecCameras.push_back(o);
        StartHost(opt);
        auto cam = Host().Camera(1);
        ASSERT_TRUE(cam->AddRecording(_at("2024-05-02 10:00:00"), _at("2024-05-02 10:00:03")));
        ASSERT_TRUE(cam->AddRecording(_at("2024-05-02 10:01:00"), _at("2024-05-02 10:01:02")));
        ASSERT_TRUE(cam->AddRecording(_at("2024-05-02 10:05:00"), _at("2024-05-02 10:05:02")));
        ConnectLogin(m_c, 1, 5);
    }

    // Starts a playback; 0 and the stream id, or the refusal.
    int32_t Start(const char* pszFrom, const char* pszTo, uint32_t& uId)
    {
        std::vector<uint8_t> vecAns;
        const int32_t r = m_c.Request(wire::MSG_PLAYBACK_START,
                                      wire::EncodeRecord(PlaybackRange{_time(pszFrom), _time(pszTo)}), &vecAns);
        wire::StreamStarted started;
        if (r == 0) {
            EXPECT_EQ(wire::DecodePayload(vecAns.data(), vecAns.size(), started), wire::WIRE_OK);
            EXPECT_EQ(started.iStream, -1);
            EXPECT_NE(started.uStreamId, 0u);
        }
        uId = started.uStreamId;
        return r;
    }
    int32_t Pause(uint8_t by)
    {
        std::vector<uint8_t> vec;
        wire::EncodeU8(by, vec);
        return m_c.Request(wire::MSG_PLAYBACK_PAUSE, vec);
    }
    int32_t Speed(int32_t iCode)
    {
        std::vector<uint8_t> vec;
        wire::EncodeI32(iCode, vec);
        return m_c.Request(wire::MSG_PLAYBACK_SPEED, vec);
    }
    int32_t Seek(const char* psz) { return m_c.Request(wire::MSG_PLAYBACK_SEEK, wire::EncodeRecord(_time(psz))); }

    // The next playback push: a frame (true, bEnd false) or the end (true, bEnd true).
    bool Next(CMediaFrame& f, bool& bEnd, uint32_t& uEndId, int iTimeoutMs = kWaitMs)
    {
        wire::CFrame frame;
        if (!m_c.NextPush(frame, iTimeoutMs, [](uint16_t u) {
                return u == wire::MSG_PLAYBACK_FRAME || u == wire::MSG_PLAYBACK_END;
            })) {
            return false;
        }
        bEnd = frame.stHeader.uType == wire::MSG_PLAYBACK_END;
        if (bEnd) {
            wire::PlaybackEnd end;
            EXPECT_EQ(wire::DecodePayload(frame.vecPayload.data(), frame.vecPayload.size(), end), wire::WIRE_OK);
            EXPECT_EQ(end.iReason, 0);
            uEndId = end.uStreamId;
            return true;
        }
        return ParseMediaFrame(frame, f);
    }

    // Reads frames until the end signal; every frame belongs to uId and times rise.
    std::vector<CMediaFrame> UntilEnd(uint32_t uId, int iMaxFrames = 2000)
    {
        std::vector<CMediaFrame> vec;
        for (int i = 0; i <= iMaxFrames; ++i) {
            CMediaFrame f;
            bool bEnd = false;
            uint32_t uEndId = 0;
            if (!Next(f, bEnd, uEndId)) {
                ADD_FAILURE() << "no end signal after " << vec.size() << " frames";
                return vec;
            }
            if (bEnd) {
                EXPECT_EQ(uEndId, uId);
                return vec;
            }
            EXPECT_EQ(f.uStreamId, uId);
            if (!vec.empty()) {
                EXPECT_GT(_ms(f), _ms(vec.back())) << "times rise";
            }
            vec.push_back(std::move(f));
        }
        return vec;
    }

    // The seconds the frames show, each once.
    static std::set<int64_t> Seconds(const std::vector<CMediaFrame>& vec)
    {
        std::set<int64_t> set;
        for (const CMediaFrame& f : vec) {
            set.insert(f.stInfo.iSeconds);
        }
        return set;
    }

    void ExpectNoMoreEnd(int iMs = 700)
    {
        wire::CFrame frame;
        EXPECT_FALSE(m_c.WaitPush(wire::MSG_PLAYBACK_END, frame, iMs)) << "a second end signal";
    }

    CWireClient m_c;
};

TEST_F(PlaybackMediaTest, PlaysTheRecordedSecondsInOrderAcrossGapsAndEndsOnce)
{
    uint32_t uId = 0;
    ASSERT_EQ(Start("2024-05-02 10:00:00", "2024-05-02 10:01:59", uId), 0);
    ASSERT_EQ(Speed(1), 0);  // fast, to keep the test short
    const std::vector<CMediaFrame> vec = UntilEnd(uId);
    ExpectNoMoreEnd();
    ASSERT_EQ(vec.size(), size_t(5 * kFps));
    const std::set<int64_t> expect = {_at("2024-05-02 10:00:00"), _at("2024-05-02 10:00:01"),
                                      _at("2024-05-02 10:00:02"), _at("2024-05-02 10:01:00"),
                                      _at("2024-05-02 10:01:01")};
    EXPECT_EQ(Seconds(vec), expect);
    CDecoder dec(true);
    int iSeq = 0;
    for (const CMediaFrame& f : vec) {
        EXPECT_EQ(f.stInfo.iSequence, iSeq++);
        EXPECT_EQ(f.stInfo.iWidth, 640);
        EXPECT_EQ(f.stInfo.iHeight, 360);
        // Every recorded second begins with a key frame (the timeline reads their times).
        EXPECT_EQ(f.stInfo.bySub == WIRE_SUB_KEY_FRAME, f.stInfo.iMilliseconds == 0) << _ms(f);
        CPictureYuv pic;
        if (dec.DecodeVideo(f.vecData, pic)) {
            EXPECT_EQ(pic.iWidth, 640);
            EXPECT_EQ(pic.iHeight, 360);
        }
    }
    EXPECT_EQ(dec.Errors(), 0);
    EXPECT_EQ(Seek("2024-05-02 10:00:00"), wire::RESULT_NOT_FOUND) << "an ended playback does not seek";
    EXPECT_EQ(Pause(1), 0);
}

TEST_F(PlaybackMediaTest, PauseStopsDeliveryAndSeekJumpsAlsoIntoGaps)
{
    uint32_t uId = 0;
    ASSERT_EQ(Start("2024-05-02 10:00:00", "2024-05-02 10:05:59", uId), 0);
    std::vector<CMediaFrame> vec;
    bool bEnd = false;
    uint32_t uEndId = 0;
    for (int i = 0; i < 4; ++i) {
        CMediaFrame f;
        ASSERT_TRUE(Next(f, bEnd, uEndId));
        ASSERT_FALSE(bEnd);
        vec.push_back(std::move(f));
    }
    ASSERT_EQ(Pause(1), 0);
    // Frames that came before the answer count; nothing may follow it.
    for (const wire::CFrame& frame : m_c.TakePushesBeforeLastAnswer()) {
        CMediaFrame f;
        if (frame.stHeader.uType == wire::MSG_PLAYBACK_FRAME && ParseMediaFrame(frame, f)) {
            vec.push_back(std::move(f));
        }
    }
    CMediaFrame f;
    EXPECT_FALSE(Next(f, bEnd, uEndId, 600)) << "a frame while paused";
    const int64_t llLast = _ms(vec.back());

    // Resume: on from right after the last frame that came, with a key frame.
    ASSERT_EQ(Pause(0), 0);
    ASSERT_TRUE(Next(f, bEnd, uEndId));
    ASSERT_FALSE(bEnd);
    EXPECT_EQ(f.stInfo.bySub, WIRE_SUB_KEY_FRAME);
    EXPECT_EQ(_ms(f), llLast + 1000 / kFps);

    // Seek while paused into the gap after the second recording: stays paused, then goes on at the
    // next recording.
    ASSERT_EQ(Pause(1), 0);
    ASSERT_EQ(Seek("2024-05-02 10:02:30"), 0);
    m_c.DropPushesBeforeLastAnswer();
    EXPECT_FALSE(Next(f, bEnd, uEndId, 400)) << "seeking does not resume";
    ASSERT_EQ(Pause(0), 0);
    ASSERT_TRUE(Next(f, bEnd, uEndId));
    ASSERT_FALSE(bEnd);
    EXPECT_EQ(_ms(f), _at("2024-05-02 10:05:00") * 1000);
    EXPECT_EQ(f.stInfo.bySub, WIRE_SUB_KEY_FRAME);

    // A seek back goes there at once.
    ASSERT_EQ(Seek("2024-05-02 10:00:02"), 0);
    m_c.DropPushesBeforeLastAnswer();
    ASSERT_TRUE(Next(f, bEnd, uEndId));
    EXPECT_EQ(_ms(f), _at("2024-05-02 10:00:02") * 1000);

    // A seek past the last recording of the range ends the playback (once).
    ASSERT_EQ(Seek("2024-05-02 10:05:30"), 0);
    m_c.DropPushesBeforeLastAnswer();
    ASSERT_TRUE(Next(f, bEnd, uEndId));
    EXPECT_TRUE(bEnd);
    EXPECT_EQ(uEndId, uId);
    ExpectNoMoreEnd();
}

TEST_F(PlaybackMediaTest, SpeedChangesThePace)
{
    // Recorded milliseconds delivered in 800 ms of wall time at a speed (loosely measured).
    auto recorded = [&](int32_t iSpeed) {
        uint32_t uId = 0;
        EXPECT_EQ(Start("2024-05-02 10:00:00", "2024-05-02 10:00:59", uId), 0);
        EXPECT_EQ(Speed(iSpeed), 0);
        m_c.DropPushesBeforeLastAnswer();
        const auto tEnd = Clock::now() + 800ms;
        int64_t llFirst = -1, llLast = -1;
        while (Clock::now() < tEnd) {
            CMediaFrame f;
            bool bEnd = false;
            uint32_t uEndId = 0;
            const int iLeft = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - Clock::now()).count());
            if (!Next(f, bEnd, uEndId, std::max(1, iLeft)) || bEnd) {
                break;
            }
            llFirst = llFirst < 0 ? _ms(f) : llFirst;
            llLast = _ms(f);
        }
        return llLast - llFirst;
    };
    const int64_t llSlow = recorded(4);
    const int64_t llFast = recorded(1);
    EXPECT_GT(llFast, 2 * llSlow) << "fast " << llFast << " ms, slow " << llSlow << " ms";
    EXPECT_GT(llSlow, 0);
}

TEST_F(PlaybackMediaTest, DownloadIsUnpacedAndHoldsExactlyTheRange)
{
    struct CCase {
        const char* pszFrom;
        const char* pszTo;
        std::vector<const char*> vecSeconds;
    };
    const CCase aCases[] = {
        {"2024-05-02 10:00:01", "2024-05-02 10:00:01", {"2024-05-02 10:00:01"}},
        {"2024-05-02 09:59:00", "2024-05-02 10:05:00",
         {"2024-05-02 10:00:00", "2024-05-02 10:00:01", "2024-05-02 10:00:02", "2024-05-02 10:01:00",
          "2024-05-02 10:01:01", "2024-05-02 10:05:00"}},
    };
    for (const CCase& k : aCases) {
        SCOPED_TRACE(std::string(k.pszFrom) + " .. " + k.pszTo);
        const auto t0 = Clock::now();
        uint32_t uId = 0;
        ASSERT_EQ(Start(k.pszFrom, k.pszTo, uId), 0);
        ASSERT_EQ(Speed(2), 0);
        const std::vector<CMediaFrame> vec = UntilEnd(uId);
        const double dSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        ExpectNoMoreEnd(300);
        std::set<int64_t> expect;
        for (const char* psz : k.vecSeconds) {
            expect.insert(_at(psz));
        }
        EXPECT_EQ(Seconds(vec), expect);
        EXPECT_EQ(vec.size(), k.vecSeconds.size() * kFps);
        ASSERT_FALSE(vec.empty());
        EXPECT_EQ(_ms(vec.front()), *expect.begin() * 1000);
        EXPECT_EQ(_ms(vec.back()), *expect.rbegin() * 1000 + 1000 - 1000 / kFps);
        // Unpaced: far quicker than the recorded time (a loose bound).
        EXPECT_LT(dSeconds, 0.75 * double(k.vecSeconds.size()) + 0.5);
    }
}

TEST_F(PlaybackMediaTest, RefusalsStopAndReplacement)
{
    uint32_t uId = 0;
    EXPECT_EQ(Start("2024-05-02 11:00:00", "2024-05-02 11:59:59", uId), wire::RESULT_NOT_FOUND) << "nothing recorded";
    EXPECT_EQ(Pause(1), wire::RESULT_NOT_FOUND) << "no playback";
    EXPECT_EQ(Speed(3), wire::RESULT_BAD_REQUEST) << "no such speed";

    // A second start replaces the first: no end signal and no more frames for the old id.
    uint32_t uOld = 0, uNew = 0;
    ASSERT_EQ(Start("2024-05-02 10:00:00", "2024-05-02 10:00:59", uOld), 0);
    CMediaFrame f;
    bool bEnd = false;
    uint32_t uEndId = 0;
    ASSERT_TRUE(Next(f, bEnd, uEndId));
    ASSERT_EQ(Start("2024-05-02 10:01:00", "2024-05-02 10:01:59", uNew), 0);
    EXPECT_NE(uNew, uOld);
    m_c.DropPushesBeforeLastAnswer();
    ASSERT_EQ(Speed(2), 0);
    const std::vector<CMediaFrame> vec = UntilEnd(uNew);
    EXPECT_EQ(vec.size(), size_t(2 * kFps));

    // Stop: nothing of that playback after the answer.
    ASSERT_EQ(Start("2024-05-02 10:00:00", "2024-05-02 10:05:59", uId), 0);
    ASSERT_TRUE(Next(f, bEnd, uEndId));
    ASSERT_EQ(m_c.Request(wire::MSG_PLAYBACK_STOP, {}), 0);
    m_c.DropPushesBeforeLastAnswer();
    EXPECT_FALSE(Next(f, bEnd, uEndId, 600));
    EXPECT_EQ(m_c.Request(wire::MSG_PLAYBACK_STOP, {}), 0) << "stopping twice is fine";
}

}  // namespace
}  // namespace simtest
