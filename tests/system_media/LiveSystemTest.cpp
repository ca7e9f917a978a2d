// The live stream of the virtual camera through the camera library: 1080p25 onto a counting surface,
// a key frame on request, snapshots in each format and a local MP4 recording read back.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "MediaSim.h"
#include "MediaSupport.h"
#include "media/CountingSurface.h"

using namespace systest;

namespace {

// A made-up window handle for the counting surface.
void* const kWindow = reinterpret_cast<void*>(0x5e1f);
constexpr int kTargetWidth = 480;
constexpr int kTargetHeight = 270;

// A login to the live camera's main stream; the surface outlives the login.
class CLiveSystem : public CLoginTest {
protected:
    CLiveSystem() : CLoginTest(kLiveCamera, 0) {}
    int Play(void* hWnd)
    {
        SDK_PlayInfo info{hWnd, 1, 1, kTargetWidth, kTargetHeight};
        return SDK_RealPlay(m_iLogin, &info, 0);
    }
    int Attach() { return SDK_SetRealDataCallback(m_iLogin, &CFrameLog::Callback, &m_log); }

    // Stops the stream when a test leaves, before the test's own objects that its callbacks use go.
    struct CStopOnExit {
        int iLogin;
        ~CStopOnExit() { SDK_StopRealPlay(iLogin, 1000); }
    };

    media::CCountingSurface m_surface{kTargetWidth, kTargetHeight};
    media::CCountingSurface::CRegistration m_registration{&m_surface, kWindow};
};

// The steady time each presented picture's frame reached the library, by sequence number.
class CArrivals {
public:
    explicit CArrivals(media::CCountingSurface& surface)
    {
        surface.SetObserver([this](const media::CVideoPicture& picture) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_mapArrivalNs[picture.iSequence] = picture.llArrivalNs;
        });
    }
    // The arrival of the frame, or its delivery to the callback (later) when it was not presented.
    int64_t Of(const CFrameSeen& frame) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_mapArrivalNs.find(frame.iSequence);
        return it != m_mapArrivalNs.end() ? it->second : frame.llDeliveredNs;
    }

private:
    mutable std::mutex m_lock;
    std::map<int, int64_t> m_mapArrivalNs;
};

}  // namespace

TEST_F(CLiveSystem, FullHdReachesTheSurfaceAndARequestedKeyFrameComesWithTheNextFrames)
{
    CArrivals arrivals(m_surface);
    const CStopOnExit stop{m_iLogin};
    ASSERT_GT(Attach(), 0);
    ASSERT_GT(Play(kWindow), 0);
    ASSERT_TRUE(m_log.WaitVideo(30));
    ASSERT_TRUE(WaitUntil([&] { return m_surface.Presented() >= 10; }));

    {
        const std::vector<CFrameSeen> vec = m_log.Video();
        EXPECT_TRUE(vec.front().bKey) << "a new viewer starts with a key frame";
        std::vector<int64_t> vecStepsMs;
        for (size_t i = 0; i < vec.size(); ++i) {
            EXPECT_EQ(vec[i].iWidth, 1920) << i;
            EXPECT_EQ(vec[i].iHeight, 1080) << i;
            if (i > 0) {
                EXPECT_EQ(vec[i].iSequence, vec[i - 1].iSequence + 1) << i;
                vecStepsMs.push_back(vec[i].llTimeMs - vec[i - 1].llTimeMs);
            }
        }
        // The camera's own frame times step by a 25 fps frame (a loaded camera may skip one now and then).
        std::nth_element(vecStepsMs.begin(), vecStepsMs.begin() + vecStepsMs.size() / 2, vecStepsMs.end());
        EXPECT_NEAR(vecStepsMs[vecStepsMs.size() / 2], 40, 1);
    }
    const media::CVideoPicture picture = m_surface.Last();
    EXPECT_EQ(picture.iWidth, kTargetWidth);
    EXPECT_EQ(picture.iHeight, kTargetHeight);
    EXPECT_GE(picture.iStride, kTargetWidth * 4);
    EXPECT_EQ(picture.iSourceWidth, 1920) << "the picture size comes from the stream's key frames";
    EXPECT_EQ(picture.iSourceHeight, 1080);

    // With a key frame only every 10 s, a key frame right behind the answer is the requested one.
    for (int iRound = 0; iRound < 3; ++iRound) {
        SCOPED_TRACE(iRound);
        ASSERT_TRUE(m_log.WaitVideo(m_log.VideoCount() + 5));
        ASSERT_GT(SDK_SetForceIFrame(m_iLogin), 0);
        const int64_t llAnswerNs = NowNs();
        const auto after = [&] {
            std::vector<CFrameSeen> vec;
            for (const CFrameSeen& f : m_log.Video()) {
                if (arrivals.Of(f) > llAnswerNs) {
                    vec.push_back(f);
                }
            }
            return vec;
        };
        ASSERT_TRUE(WaitUntil([&] { return after().size() >= 3; }));
        const std::vector<CFrameSeen> vec = after();
        // A frame already being made when the request came may go first.
        EXPECT_TRUE(vec[0].bKey || vec[1].bKey) << "sequences " << vec[0].iSequence << ", " << vec[1].iSequence;
    }
}

TEST_F(CLiveSystem, SnapshotsDecodeBackAtTheStreamSizeInEachFormat)
{
    const std::string strDir = mediatest::TempDir("system_snapshot");
    EXPECT_EQ(SDK_GetSnapShot(m_iLogin, (strDir + "/before.jpg").c_str()), SDK_ERR_NO_STREAM);
    ASSERT_GT(Play(nullptr), 0);  // no window: the stream is still decoded for snapshots
    const struct {
        const char* pszName;
        const char* pszCodec;
    } aCases[] = {
        {"image_0314_10_00_01.jpg", "mjpeg"},
        {"image_0314_10_00_02.png", "png"},
        {"image_0314_10_00_03.bmp", "bmp"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const std::string strPath = strDir + "/" + c.pszName;
        ASSERT_GT(SDK_GetSnapShot(m_iLogin, strPath.c_str()), 0);
        const mediatest::CImageInfo info = mediatest::ProbeImage(strPath);
        EXPECT_TRUE(info.bDecoded);
        EXPECT_EQ(info.strCodec, c.pszCodec);
        EXPECT_EQ(info.iWidth, 1920);
        EXPECT_EQ(info.iHeight, 1080);
    }
    for (const std::string& strPath : {strDir + "/image_0314_10_00_01.jpg/inside_a_file.png", std::string("/proc/x.jpg")}) {
        SCOPED_TRACE(strPath);
        EXPECT_EQ(SDK_GetSnapShot(m_iLogin, strPath.c_str()), SDK_ERR_FILE);
    }
}

TEST_F(CLiveSystem, LocalRecordingHoldsExactlyTheFramesReceivedWithTheirTimes)
{
    const std::string strDir = mediatest::TempDir("system_record");
    const std::string strPath = strDir + "/save_video/save0314_100000.mp4";  // the folder does not exist yet

    // Start and stop from inside the frame callback: the frame of the start is the first one the
    // recording may take, the frame of the stop is the first one it must not.
    std::atomic<int> iPhase{0};  // 0 idle, 1 start at the next key frame, 2 recording, 3 stop now, 4 done
    std::atomic<int> iStartResult{0};
    std::atomic<int> iStopResult{0};
    std::vector<CFrameSeen> vecRecorded;  // callback thread only until phase 4
    m_log.SetHook([&](int iLogin, const unsigned char* pData, int nSize, const SDK_FrameInfo& info) {
        (void)pData;
        (void)nSize;
        const bool bKey = info.stFrame.bySub == WIRE_SUB_KEY_FRAME;
        if (iPhase.load() == 1 && bKey) {
            iStartResult.store(SDK_RecordMP4(iLogin, strPath.c_str()));
            iPhase.store(2);
        } else if (iPhase.load() == 3) {
            iStopResult.store(SDK_StopRecordMP4(iLogin));
            iPhase.store(4);
            return;
        }
        if (iPhase.load() == 2) {
            CFrameSeen f;
            f.bKey = bKey;
            f.llTimeMs = static_cast<int64_t>(info.stFrame.iSeconds) * 1000 + info.stFrame.iMilliseconds;
            vecRecorded.push_back(f);
        }
    });
    const CStopOnExit stop{m_iLogin};
    ASSERT_GT(Attach(), 0);
    ASSERT_GT(Play(nullptr), 0);
    ASSERT_TRUE(m_log.WaitVideo(5));
    iPhase.store(1);
    ASSERT_GT(SDK_SetForceIFrame(m_iLogin), 0);
    ASSERT_TRUE(WaitUntil([&] { return iPhase.load() == 2; }));
    ASSERT_GT(iStartResult.load(), 0);
    EXPECT_EQ(SDK_RecordMP4(m_iLogin, (strDir + "/second.mp4").c_str()), SDK_ERR_BUSY);
    const int nStart = m_log.VideoCount();
    ASSERT_TRUE(m_log.WaitVideo(nStart + 75));  // about 3 s
    iPhase.store(3);
    ASSERT_TRUE(WaitUntil([&] { return iPhase.load() == 4; }));
    EXPECT_GT(iStopResult.load(), 0);

    const mediatest::CMp4Info info = mediatest::ProbeMp4(strPath);
    ASSERT_TRUE(info.bOpened);
    EXPECT_EQ(info.iCodecId, AV_CODEC_ID_H264);
    EXPECT_EQ(info.iWidth, 1920);
    EXPECT_EQ(info.iHeight, 1080);
    ASSERT_GE(vecRecorded.size(), 75u);
    ASSERT_EQ(static_cast<size_t>(info.nPackets), vecRecorded.size());
    EXPECT_EQ(info.nDecoded, info.nPackets);
    EXPECT_EQ(info.nKeyPackets, static_cast<int>(std::count_if(vecRecorded.begin(), vecRecorded.end(),
                                                               [](const CFrameSeen& f) { return f.bKey; })));
    // Every sample sits at its frame's camera time; the last one lasts as long as the one before.
    const int64_t llFirst = vecRecorded.front().llTimeMs;
    for (size_t i = 0; i < vecRecorded.size(); ++i) {
        ASSERT_EQ(info.vecPtsMs[i], vecRecorded[i].llTimeMs - llFirst) << i;
    }
    const size_t n = vecRecorded.size();
    const int64_t llExpectedMs = vecRecorded[n - 1].llTimeMs - llFirst + vecRecorded[n - 1].llTimeMs -
                                 vecRecorded[n - 2].llTimeMs;
    EXPECT_NEAR(info.dDurationSec * 1000.0, static_cast<double>(llExpectedMs), 1.0);

    // A path that can not be written fails at once and leaves no recording behind.
    EXPECT_EQ(SDK_RecordMP4(m_iLogin, (strPath + "/inside_a_file.mp4").c_str()), SDK_ERR_FILE);
    EXPECT_EQ(SDK_StopRecordMP4(m_iLogin), SDK_ERR_NO_STREAM);
}
