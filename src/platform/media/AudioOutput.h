#pragma once
// CAudioOutput: the client speaker over Qt Multimedia (QAudioSink on the default output device), as
// the camera library's audio sink (media/AudioSink.h). The library's stream threads write PCM into a
// short ring buffer; the sound system pulls it on the user-interface thread, with silence when the
// buffer runs dry. Without Qt Multimedia, or without an output device, Open refuses and the library
// drops the sound.
//
// Construct on the user-interface thread and Register it; destroying it unregisters it first.

#include "media/AudioSink.h"

#include <memory>

class QObject;

class CAudioOutput : public media::IAudioSink {
public:
    CAudioOutput();
    ~CAudioOutput() override;
    CAudioOutput(const CAudioOutput&) = delete;
    CAudioOutput& operator=(const CAudioOutput&) = delete;

    // Makes this the camera library's audio sink.
    void Register();
    // True when this build has Qt Multimedia.
    static bool IsAvailable();

    // media::IAudioSink (stream threads)
    bool Open(int iSampleRate, int iChannels) override;
    void Write(const int16_t* pSamples, int nFrames) override;
    void Close() override;

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
    bool m_bRegistered = false;
};
