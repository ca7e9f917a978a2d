#pragma once
// Sound output of the camera library: decoded camera sound as interleaved signed 16-bit PCM.
//
// The program registers one IAudioSink (the window layer's speaker over the sound system); with none
// registered the library uses a null sink that drops the samples. Header-only, free of Qt and FFmpeg.
//
// Threads: Open, Write and Close come from the library's stream threads, one call at a time (the
// library serialises them), and must not block for long: a sink buffers and plays on its own thread.
// Unregistering (SetAudioSink with another sink or null) waits until no call into the old sink runs.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace media {

class IAudioSink {
public:
    virtual ~IAudioSink() = default;
    // Prepares output of iChannels interleaved channels at iSampleRate Hz; false when the sink can not
    // play that (the samples are then dropped until the next Open).
    virtual bool Open(int iSampleRate, int iChannels) = 0;
    // nFrames sample frames (nFrames * channels values).
    virtual void Write(const int16_t* pSamples, int nFrames) = 0;
    // Stops output; the next Open starts it again.
    virtual void Close() = 0;
};

// Accepts everything and plays nothing; counts what it got.
class CNullAudioSink : public IAudioSink {
public:
    bool Open(int iSampleRate, int iChannels) override
    {
        m_iSampleRate = iSampleRate;
        m_iChannels = iChannels;
        return true;
    }
    void Write(const int16_t* /*pSamples*/, int nFrames) override { m_llFrames += nFrames; }
    void Close() override {}
    long long Frames() const { return m_llFrames; }

private:
    int m_iSampleRate = 0;
    int m_iChannels = 0;
    long long m_llFrames = 0;
};

// The process-wide sink.
class CAudioSinkRegistry {
public:
    static CAudioSinkRegistry& Get()
    {
        static CAudioSinkRegistry s_registry;
        return s_registry;
    }

    // Puts pSink in place (null: the null sink) and waits until no call into the previous one runs.
    void Set(IAudioSink* pSink)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_cvIdle.wait(lock, [this] { return m_nUsers == 0; });
        m_pSink = pSink;
        ++m_uGeneration;
    }

    // Runs fn(sink, generation) with the sink in place; the generation changes with every Set, so a
    // caller knows when it must open the new sink.
    template <class F>
    void With(F&& fn)
    {
        IAudioSink* pSink = nullptr;
        unsigned uGeneration = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            pSink = m_pSink != nullptr ? m_pSink : &m_nullSink;
            uGeneration = m_uGeneration;
            ++m_nUsers;
        }
        struct CRelease {
            CAudioSinkRegistry* pThis;
            ~CRelease()
            {
                {
                    std::lock_guard<std::mutex> lock(pThis->m_lock);
                    --pThis->m_nUsers;
                }
                pThis->m_cvIdle.notify_all();
            }
        } release{this};
        fn(*pSink, uGeneration);
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cvIdle;
    IAudioSink* m_pSink = nullptr;
    CNullAudioSink m_nullSink;
    unsigned m_uGeneration = 1;
    int m_nUsers = 0;
};

inline void SetAudioSink(IAudioSink* pSink)
{
    CAudioSinkRegistry::Get().Set(pSink);
}

}  // namespace media
