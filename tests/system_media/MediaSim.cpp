/*
 * Brings up, once per test run, the virtual camera process that the media system tests share, and
 * gives them helpers around it. A global gtest environment starts a three-camera simulator, adds
 * the same three recording spans to every camera, sets the live camera's main stream, and tears
 * down the library and the simulator after the last test. CFrameLog is the callback target for
 * streams. It logs each video frame under a lock and counts end signals, callbacks after an end,
 * and callbacks after a stop.
 */
#include "MediaSim.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <thread>

#include "PollUntil.h"
#include "ZAZeruZUR.h"
#include "ZOVezovAza.h"

namespace systest {

namespace {

constexpr int kCameras = 3;
constexpr int kPort = 3478;
const char* const kDay = "2024-03-14";

std::unique_ptr<CSimProcess> g_pSim;

// Joins the fixed day and a time of day, for example "2024-03-14T10:00:20".
std::string _wall(const char* pszTime)
{
    return std::string(kDay) + "T" + pszTime;
}

void _set_live_stream()
{
    const int iLogin = LoginTo(kLiveCamera, 5);
    ASSERT_GT(iLogin, 0);
    StreamConfigRequest req{};
    req.iOperation = WIRE_OP_WRITE;
    req.stSettings.iStream = 0;
    req.stSettings.iResolution = 3;   // 1080p
    req.stSettings.iRateControl = 0;  // CBR
    req.stSettings.iMaxBitrate = 4096;
    req.stSettings.iFrameRate = 13;   // 25 fps
    req.stSettings.iKeyInterval = kLiveKeyInterval;
    req.stSettings.iCodingType = 1;   // H.264
    req.stSettings.iEncodeProfile = 2;
    const int iResult = SDK_ConfigSteaming(iLogin, &req, 3000);
    // The logout comes before the checks, so a failed assertion cannot leave the login open.
    SDK_LogoutCamera(iLogin);
    ASSERT_GT(iResult, 0);
    // The call writes the applied settings back into req, so these checks confirm that the camera
    // took the values unchanged.
    ASSERT_EQ(req.stSettings.iResolution, 3);
    ASSERT_EQ(req.stSettings.iFrameRate, 13);
    ASSERT_EQ(req.stSettings.iKeyInterval, kLiveKeyInterval);
}

// Starts the process and sets the cameras up once for every test of the run.
class CMediaSimEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        PrintLogSetFile("test_system_media.log");
        SDK_SetLogParam(4, 1048576, 0);
        SDK_Init(nullptr, nullptr);
        KVPlay_Init();
        // A third octet of our own, so that system tests of other processes keep to their addresses.
        const std::string strBaseIp = "127.79." + std::to_string(getpid() % 200 + 20) + ".2";
        g_pSim = std::make_unique<CSimProcess>(kCameras, strBaseIp, 800u);
        ASSERT_TRUE(g_pSim->Started()) << g_pSim->Error();
        for (const auto& [pszFrom, pszTo] : {std::pair{"10:00:00", "10:00:05"}, std::pair{"10:00:20", "10:01:00"},
                                             std::pair{"12:00:00", "13:00:00"}}) {
            // For the first pair the line reads "record all add 2024-03-14T10:00:00
            // 2024-03-14T10:00:05".
            const std::string strLine = "record all add " + _wall(pszFrom) + " " + _wall(pszTo);
            const std::string strAnswer = g_pSim->Control(strLine);
            ASSERT_EQ(strAnswer.rfind("OK", 0), 0u) << strLine << " -> " << strAnswer;
        }
        _set_live_stream();
    }
    void TearDown() override
    {
        SDK_Cleanup();
        g_pSim.reset();
    }
};

// gtest takes ownership of the environment. The variable exists only so that the registration runs
// during static initialisation.
[[maybe_unused]] ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CMediaSimEnvironment);

}  // namespace

PlaybackTime At(int iHour, int iMinute, int iSecond)
{
    return PlaybackTime{2024, 3, 14, iHour, iMinute, iSecond};
}

int64_t AtMs(int iHour, int iMinute, int iSecond)
{
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 14;
    tm.tm_hour = iHour;
    tm.tm_min = iMinute;
    tm.tm_sec = iSecond;
    // timegm reads the fields as UTC, and tm_mon counts from 0, so 2 is March. AtMs(10, 0, 0)
    // gives 1710410400000.
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

CSimProcess& Sim()
{
    return *g_pSim;
}

int LoginTo(int iCamera, int nChannel)
{
    return SDK_LoginCamera(g_pSim->CameraIp(iCamera).c_str(), kPort, "admin", "admin", nChannel, 3000, 0);
}

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool WaitUntil(const std::function<bool()>& pred, int iMs)
{
    return PollUntil(pred, iMs, 5);
}

void SleepMs(int iMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(iMs));
}

// ---- CFrameLog

void CFrameLog::Callback(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo, void* pUser)
{
    // pUser must be the CFrameLog that was passed when the callback was attached.
    static_cast<CFrameLog*>(pUser)->_on(lLoginID, pData, nSize, pInfo);
}

void CFrameLog::_on(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo)
{
    // A callback that begins or is still running once the stop returned counts against the stop.
    struct CStopCheck {
        CFrameLog& log;
        // The destructor runs on every return path, so it counts a callback that is still running
        // when MarkStopped is called, even one that began before it.
        ~CStopCheck()
        {
            if (log.m_bStopped.load()) {
                log.m_nAfterStop.fetch_add(1);
            }
        }
    } check{*this};
    if (m_nEnds.load() > 0) {
        m_nAfterEnd.fetch_add(1);
    }
    // Null data or zero size is the end signal. It is counted but not logged.
    if (pData == nullptr || nSize == 0) {
        m_nEnds.fetch_add(1);
        return;
    }
    // Frames that are not video are dropped only after the end accounting, and the stop check
    // still counts them.
    if (pInfo == nullptr || pInfo->stFrame.iFrameType != WIRE_FRAME_VIDEO) {
        return;
    }
    if (m_fnHook) {
        m_fnHook(lLoginID, pData, nSize, *pInfo);
    }
    CFrameSeen seen;
    seen.iSequence = pInfo->stFrame.iSequence;
    seen.bKey = pInfo->stFrame.bySub == WIRE_SUB_KEY_FRAME;
    seen.llTimeMs = static_cast<int64_t>(pInfo->stFrame.iSeconds) * 1000 + pInfo->stFrame.iMilliseconds;
    seen.iWidth = pInfo->stFrame.iWidth;
    seen.iHeight = pInfo->stFrame.iHeight;
    seen.nSize = nSize;
    seen.llDeliveredNs = NowNs();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_vecVideo.push_back(seen);
    }
    // The count rises only after the frame is in the vector, so once WaitVideo sees n frames,
    // Video() holds at least n.
    m_nVideo.fetch_add(1);
    // The sleep comes after logging, so a slow consumer still records each frame before it holds
    // up the callback thread.
    if (const int nSleep = m_nSleepMs.load(); nSleep > 0) {
        SleepMs(nSleep);
    }
}

std::vector<CFrameSeen> CFrameLog::Video() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Returns a copy, so the caller can iterate while callbacks keep appending.
    return m_vecVideo;
}

bool CFrameLog::WaitVideo(int nFrames, int iMs) const
{
    return WaitUntil([&] { return m_nVideo.load() >= nFrames; }, iMs);
}

}  // namespace systest
