#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

// The client's speaker: one for the process. SDK_OpenClientSpeaker (login) makes it play that login's
// sound, SDK_CloseClientSpeaker () silences it. Decoded sound goes to the program's audio sink
// (media/AudioSink.h; a null sink when none is registered), opened for the rate and channels of the
// sound it gets; calls into the sink are serialised here.
namespace vadev {

class CSpeaker {
public:
    static CSpeaker& Get();

    void PlayLogin(int iLoginId);
    void Silence();
    // True when the speaker plays this login's sound.
    bool Plays(int iLoginId) const { return iLoginId != 0 && m_iLoginId.load() == iLoginId; }
    // A logged-out login stops the speaker when it was playing it.
    void Forget(int iLoginId);

    // From a live stream's thread: PCM of that login (dropped unless the speaker plays it).
    void Write(int iLoginId, const int16_t* pSamples, int nFrames, int iSampleRate, int iChannels);

private:
    CSpeaker() = default;
    void _close_locked();

    std::atomic<int> m_iLoginId{0};
    std::mutex m_lock;            // serialises the calls into the sink
    bool m_bOpen = false;
    bool m_bRefused = false;      // the sink could not open the current format
    unsigned m_uGeneration = 0;   // of the sink registry when opened
    int m_iSampleRate = 0;
    int m_iChannels = 0;
};

}  // namespace vadev
