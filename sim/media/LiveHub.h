#pragma once
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/Scene.h"
#include "model/Ptz.h"
#include "wire/Records.h"

// A camera's live media: one thread that, while anybody watches, draws the scene once per frame,
// scales it to each watched stream, encodes those streams (and the sound when asked for) and hands
// each frame to every login watching. Streams nobody watches are neither drawn for nor encoded; one
// encoder per stream serves all its viewers. With a replay clip the thread sends the clip's access
// units instead of drawing and encoding.
//
// The calls are thread-safe; the thread reads the camera through the snapshot function (which takes
// the camera's lock) and never calls it while holding the hub's own lock.
namespace camsim {

class CSession;
class CReplayClip;

// What the media thread needs of the camera at one instant.
struct CMediaInput {
    std::vector<StreamSettings> vecStreams;
    AudioSettings stAudio{};
    std::vector<CPtzPosition> vecHeads;
    bool bTracking = false;
    CSceneText text;                                          // iIris is taken per head
    std::map<int32_t, std::vector<EtcOsdEntry>> mapOverlay;   // by stream
    int64_t llWallMs = 0;                                     // camera wall clock
};

inline constexpr size_t kMaxMediaStreams = 10;

struct CMediaStats {
    uint64_t uRenders = 0;                          // scene pictures drawn
    std::array<uint64_t, kMaxMediaStreams> auEncoded{};  // frames encoded, by stream
    std::array<uint64_t, kMaxMediaStreams> auKeyFrames{};
    uint64_t uAudioFrames = 0;                      // audio frames encoded
    uint64_t uReplayed = 0;                         // clip units sent (replay)
    uint64_t uDropped = 0;                          // frames a slow login did not get
    size_t nViewers = 0;                            // logins with a live stream now
    size_t nEncoders = 0;                           // video encoders open now
    double dRenderCpu = 0;                          // thread CPU seconds drawing the scene
    double dEncodeCpu = 0;                          // scaling, overlays, video encoding
    double dAudioCpu = 0;
};

class CLiveHub {
public:
    using SnapshotFn = std::function<void(CMediaInput&)>;
    // A login's unsent bytes beyond this: its frames are dropped until the next key frame.
    static constexpr size_t kViewerBacklog = 768 * 1024;

    CLiveHub(std::string strTag, SnapshotFn fnSnapshot, std::shared_ptr<const CReplayClip> pReplay);
    ~CLiveHub();
    CLiveHub(const CLiveHub&) = delete;
    CLiveHub& operator=(const CLiveHub&) = delete;

    // Non-zero ids for live and playback streams of this camera.
    uint32_t NewStreamId();

    // A login starts (or replaces) its live stream; its first frame will be a key frame.
    void AddViewer(uint32_t uSessionId, std::weak_ptr<CSession> pSession, int32_t iStream, uint32_t uStreamId,
                   bool bAudio);
    void RemoveViewer(uint32_t uSessionId);
    void SetAudio(uint32_t uSessionId, bool bOn);
    // The next frame of the login's stream is a key frame (for every viewer of that stream).
    void ForceKeyFrame(uint32_t uSessionId);

    CMediaStats Stats() const;
    // Ends the thread (the viewers stay registered but get nothing more). Idempotent.
    void Shutdown();

private:
    struct CViewer {
        std::weak_ptr<CSession> pSession;
        int32_t iStream = 0;
        uint32_t uStreamId = 0;
        int32_t iVideoSeq = 0;
        int32_t iAudioSeq = 0;
        bool bWaitKey = true;
        bool bAudio = false;
    };
    struct CStreamRun;
    struct CAudioRun;

    void _run();
    // One pass: encodes what is due and returns when the next is due (seconds on the hub's clock).
    double _tick(const std::set<int32_t>& setWatched, const std::set<int32_t>& setForce, bool bAudio);
    double _tick_replay(const CMediaInput& in, double dNow);
    void _tick_audio(const CMediaInput& in, double dNow, bool bAudio);
    void _deliver_video(int32_t iStream, const std::vector<uint8_t>& vecData, bool bKey, int64_t llWallMs, int iWidth,
                        int iHeight);
    void _deliver_audio(const std::vector<uint8_t>& vecData, int32_t iCodec, int64_t llWallMs, int iRate, int iChannels);
    double _now() const;
    void _release();

    const std::string m_strTag;
    const SnapshotFn m_fnSnapshot;
    const std::shared_ptr<const CReplayClip> m_pReplay;
    const std::chrono::steady_clock::time_point m_tBorn;

    // Guarded by m_mtx.
    mutable std::mutex m_mtx;
    std::condition_variable m_cv;
    std::map<uint32_t, CViewer> m_mapViewers;
    std::set<int32_t> m_setForce;
    bool m_bStop = false;
    bool m_bKick = false;
    std::thread m_thread;
    uint32_t m_uNextStreamId = 1;

    // The thread's own.
    std::vector<std::unique_ptr<CStreamRun>> m_vecRuns;  // by stream index
    std::unique_ptr<CAudioRun> m_pAudio;
    CMediaInput m_input;
    std::map<int, CPicture> m_mapCanvas;  // by view key
    size_t m_nReplayIndex = 0;
    double m_dReplayDue = 0;

    mutable std::mutex m_mtxStats;
    CMediaStats m_stats;
};

}  // namespace camsim
