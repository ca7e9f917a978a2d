/*
 * Runs one speaker for the whole process. m_iLoginId chooses the login whose PCM Write passes on.
 * Under m_lock, the sink state (open, refused, format, registry generation) decides when the sink
 * has to be reopened. Switching login, Silence or Forget closes the sink, and the next Write opens
 * it again for its own format.
 */
#include "Speaker.h"

#include "LibLog.h"
#include "media/AudioSink.h"

namespace vadev {

CSpeaker& CSpeaker::Get()
{
    // The object is never deleted, so it is still there while other statics are destroyed.
    static CSpeaker* s_pSpeaker = new CSpeaker();  // kept for the whole process, like the library
    return *s_pSpeaker;
}

void CSpeaker::PlayLogin(int iLoginId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Choosing the login that already plays keeps the sink open.
    if (m_iLoginId.load() != iLoginId) {
        _close_locked();
    }
    m_iLoginId.store(iLoginId);
}

void CSpeaker::Silence()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_iLoginId.store(0);
    _close_locked();
}

void CSpeaker::Forget(int iLoginId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (iLoginId != 0 && m_iLoginId.load() == iLoginId) {
        m_iLoginId.store(0);
        _close_locked();
    }
}

void CSpeaker::_close_locked()
{
    // Nothing was opened or refused, so there is nothing to reset.
    if (!m_bOpen && !m_bRefused) {
        return;
    }
    media::CAudioSinkRegistry::Get().With([this](media::IAudioSink& sink, unsigned uGeneration) {
        // The sink is closed only when it is the one this speaker opened; once the registry's
        // generation has moved, the old sink is not closed through the new one.
        if (m_bOpen && uGeneration == m_uGeneration) {
            sink.Close();
        }
    });
    m_bOpen = false;
    m_bRefused = false;
}

void CSpeaker::Write(int iLoginId, const int16_t* pSamples, int nFrames, int iSampleRate, int iChannels)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!Plays(iLoginId) || pSamples == nullptr || nFrames <= 0) {
        return;
    }
    media::CAudioSinkRegistry::Get().With([&](media::IAudioSink& sink, unsigned uGeneration) {
        const bool bNewFormat = iSampleRate != m_iSampleRate || iChannels != m_iChannels;
        const bool bNewSink = uGeneration != m_uGeneration;
        // The sink is reopened when the format changes, when the sink is replaced, or on the first
        // write after a close. A refused format is not tried again until the format or the sink
        // changes.
        if (bNewFormat || bNewSink || (!m_bOpen && !m_bRefused)) {
            // A replaced sink is not closed, because the sink passed in here is the new one.
            if (m_bOpen && !bNewSink) {
                sink.Close();
            }
            m_iSampleRate = iSampleRate;
            m_iChannels = iChannels;
            m_uGeneration = uGeneration;
            m_bOpen = sink.Open(iSampleRate, iChannels);
            m_bRefused = !m_bOpen;
            LibLog(LOG_INFO, "speaker: login %d sound %d Hz, %d channels %s", iLoginId, iSampleRate, iChannels,
                   m_bOpen ? "playing" : "refused by the sound output");
        }
        if (m_bOpen) {
            sink.Write(pSamples, nFrames);
        }
    });
}

}  // namespace vadev
