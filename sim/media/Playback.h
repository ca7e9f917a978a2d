#pragma once
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "media/Scene.h"
#include "model/RecordCalendar.h"

// SD-card playback of one login: the recorded seconds of a range as H.264 frames stamped with their
// recorded (camera wall-clock) time, drawn from the scene at that time with the time burnt in.
// Every recorded second is kFps frames starting with a key frame. Paced by the frames' times at the
// chosen speed (gaps are skipped at once), or unpaced for a download; pause, speed and seek come from
// the login's requests. After the last frame of the range the end signal is sent exactly once; a
// playback that is stopped or replaced sends none.
//
// Frames are pushed with a check that runs on the login's strand (CSession::PushIf): a frame still
// on its way when a pause, seek or stop is answered is dropped there, so nothing of the old position
// follows the answer, and the playback goes on from the last frame that actually left, with a key frame.
namespace camsim {

class CSession;
struct CLoginState;

struct CPlaybackSetup {
    uint32_t uStreamId = 0;
    std::vector<CRecordCalendar::CSpan> vecSpans;  // recorded time, sorted and disjoint
    int64_t llFrom = 0;                            // first second of the range
    int64_t llTo = 0;                              // one past its last second
    CSceneText text;                               // camera name and clock format
};

class CPlayback {
public:
    static constexpr int kFps = 10;
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    static constexpr int kKbps = 768;
    // Unsent bytes on the login above which no further frame is made (the download's flow control).
    static constexpr size_t kBacklogLimit = 512 * 1024;

    CPlayback(std::weak_ptr<CSession> pSession, CPlaybackSetup setup);
    ~CPlayback();
    CPlayback(const CPlayback&) = delete;
    CPlayback& operator=(const CPlayback&) = delete;

    void Start();
    // Ends the thread; nothing more is sent. Idempotent; never call it from the playback's thread.
    void Stop();

    uint32_t StreamId() const;
    // The login's requests, on its strand.
    void Pause(bool bPause);
    // Speed codes: 0 normal, 1 fast (2x), 4 slow (1/2x), 2 download (unpaced).
    void SetSpeed(int32_t iCode);
    // Goes on at the first recorded second at or after llSecond (range start at the earliest); past
    // the last recording of the range the playback ends. False when it has ended already.
    bool Seek(int64_t llSecond);

    // Frames made so far (including any a pause or seek dropped).
    uint64_t FramesMade() const;

    struct CState;

private:
    // The thread keeps its own references: should it drop the last one to the session, the
    // session's end stops this playback from the thread itself, which then detaches instead of joining.
    static void _run(std::weak_ptr<CSession> pSession, std::shared_ptr<CState> p);

    std::weak_ptr<CSession> m_pSession;
    std::shared_ptr<CState> m_p;
    std::thread m_thread;
};

// Stops and forgets the login's playback, if any (on the login's strand).
void StopPlayback(CLoginState& login);

}  // namespace camsim
