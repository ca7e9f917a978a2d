// The speaker over Qt Multimedia as the camera library uses it: opened, fed and closed from a stream
// thread while the user-interface thread is busy waiting for that thread (as when a stream is
// stopped), which must not deadlock, with or without a sound device.
#include "platform/media/AudioOutput.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>
#include <vector>

TEST(AudioOutput, StreamThreadCallsNeverWaitForTheUserInterfaceThread)
{
    auto pOutput = std::make_unique<CAudioOutput>();
    pOutput->Register();
    std::atomic<int> nRounds{0};
    std::thread stream([&] {
        const std::vector<int16_t> vecPcm(320, 1000);
        media::CAudioSinkRegistry::Get().With([&](media::IAudioSink& sink, unsigned) {
            for (int i = 0; i < 20; ++i) {
                const bool bOpen = sink.Open(i % 2 == 0 ? 8000 : 16000, 1 + i % 2);
                EXPECT_EQ(bOpen, CAudioOutput::IsAvailable());
                for (int k = 0; k < 10; ++k) {
                    sink.Write(vecPcm.data(), 160);
                }
                sink.Close();
                nRounds.fetch_add(1);
            }
        });
    });
    // The user-interface thread joins the stream thread without pumping events (SDK_StopRealPlay
    // joins the stream's thread like this).
    stream.join();
    EXPECT_EQ(nRounds.load(), 20);
    // The posted device work runs later on this thread.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    pOutput.reset();  // unregisters
    bool bNull = false;
    media::CAudioSinkRegistry::Get().With([&](media::IAudioSink& sink, unsigned) {
        bNull = dynamic_cast<media::CNullAudioSink*>(&sink) != nullptr;
    });
    EXPECT_TRUE(bNull);
}
