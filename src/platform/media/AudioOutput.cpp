/*
 * Carries 16-bit PCM from the camera library's stream threads to a QAudioSink. The threads call
 * Open, Write and Close. Write appends samples to a mutex-guarded ring, and the sink pulls them
 * through CPullDevice::readData. That call takes what is buffered and pads the rest with silence.
 * The sink and its device are created and destroyed only on the user-interface thread, so Open and
 * Close hand Start and Stop to OnUiThread, and Close empties the ring at once on the calling
 * thread.
 */
#include "platform/media/AudioOutput.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#if defined(VANTREL_HAVE_QT_MULTIMEDIA)
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#endif

namespace {

// Samples kept ahead of the sound system: half a second; older ones are dropped when it lags.
constexpr double kBufferSeconds = 0.5;

// PCM between the stream threads and the sound system.
class CPcmRing {
public:
    // The capacity is rounded down to an even byte count, so the bytes Put drops are whole
    // samples. With capacity 0, every Put throws away all it has just added.
    void Reset(size_t nCapacityBytes)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_dqBytes.clear();
        m_nCapacity = nCapacityBytes & ~static_cast<size_t>(1);
    }
    void Put(const char* p, size_t n)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_dqBytes.insert(m_dqBytes.end(), p, p + n);
        if (m_dqBytes.size() > m_nCapacity) {
            // Drop whole 16-bit samples from the front.
            const size_t nDrop = std::min(m_dqBytes.size(), (m_dqBytes.size() - m_nCapacity + 1) & ~static_cast<size_t>(1));
            m_dqBytes.erase(m_dqBytes.begin(), m_dqBytes.begin() + static_cast<std::ptrdiff_t>(nDrop));
        }
    }
    // Fills n bytes: buffered sound first, silence for the rest.
    void Take(char* p, size_t n)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const size_t nHave = std::min(n, m_dqBytes.size());
        std::copy(m_dqBytes.begin(), m_dqBytes.begin() + static_cast<std::ptrdiff_t>(nHave), p);
        m_dqBytes.erase(m_dqBytes.begin(), m_dqBytes.begin() + static_cast<std::ptrdiff_t>(nHave));
        std::memset(p + nHave, 0, n - nHave);
    }

private:
    std::mutex m_lock;
    std::deque<char> m_dqBytes;
    size_t m_nCapacity = 0;
};

#if defined(VANTREL_HAVE_QT_MULTIMEDIA)
// The device QAudioSink pulls from.
class CPullDevice : public QIODevice {
public:
    explicit CPullDevice(CPcmRing& ring) : m_ring(ring) {}
    bool isSequential() const override { return true; }
    // Always reports 64 KiB, because Take fills any shortfall with silence, so there is always
    // something to read.
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char* pData, qint64 nMax) override
    {
        // Rounds the request down to even, so a 16-bit sample is never split between two reads.
        const qint64 n = nMax & ~static_cast<qint64>(1);
        m_ring.Take(pData, static_cast<size_t>(n));
        return n;
    }
    // The device is read-only, so writes are refused.
    qint64 writeData(const char* /*pData*/, qint64 /*nSize*/) override { return -1; }

private:
    CPcmRing& m_ring;
};
#endif

}  // namespace

struct CAudioOutput::CImpl {
    QObject context;  // lives on the user-interface thread; the sound objects are used only there
    CPcmRing ring;
    // Set by Open and read by Write on the stream threads, so it is atomic rather than guarded by
    // the ring's lock.
    std::atomic<int> iChannels{1};
#if defined(VANTREL_HAVE_QT_MULTIMEDIA)
    std::unique_ptr<QAudioSink> pSink;
    std::unique_ptr<CPullDevice> pDevice;
#endif

    // Runs fn on the user-interface thread: directly there, else posted. Never waits for that thread:
    // it may itself be waiting for the stream thread that calls (stopping a stream joins it).
    template <class F>
    void OnUiThread(F&& fn)
    {
        if (QThread::currentThread() == context.thread()) {
            fn();
        } else {
            QMetaObject::invokeMethod(&context, std::forward<F>(fn), Qt::QueuedConnection);
        }
    }

    void Stop()
    {
#if defined(VANTREL_HAVE_QT_MULTIMEDIA)
        if (pSink) {
            // The sink is stopped and destroyed before the device it pulls from.
            pSink->stop();
        }
        pSink.reset();
        pDevice.reset();
#endif
    }

    void Start(int iSampleRate, int nChannels)
    {
        // Opening again replaces any running sink.
        Stop();
#if defined(VANTREL_HAVE_QT_MULTIMEDIA)
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(iSampleRate);
        format.setChannelCount(nChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull() || !device.isFormatSupported(format)) {
            // The ring is emptied with capacity 0, so later Writes are discarded. Open has still
            // returned true.
            ring.Reset(0);  // nothing will play: keep nothing
            return;
        }
        pDevice = std::make_unique<CPullDevice>(ring);
        pDevice->open(QIODevice::ReadOnly);
        pSink = std::make_unique<QAudioSink>(device, format);
        // The sink's own buffer holds 0.1 s: at 48000 Hz stereo, 48000*2*2/10 = 19200 bytes.
        pSink->setBufferSize(static_cast<qsizetype>(iSampleRate * nChannels * 2 / 10));
        pSink->start(pDevice.get());
#else
        (void)iSampleRate;
        (void)nChannels;
#endif
    }
};

CAudioOutput::CAudioOutput() : m_pImpl(std::make_unique<CImpl>()) {}

CAudioOutput::~CAudioOutput()
{
    // The sink is unregistered before stopping, so the library no longer holds a pointer to this
    // object when it is destroyed.
    if (m_bRegistered) {
        media::SetAudioSink(nullptr);
    }
    m_pImpl->Stop();
}

void CAudioOutput::Register()
{
    media::SetAudioSink(this);
    m_bRegistered = true;
}

bool CAudioOutput::IsAvailable()
{
#if defined(VANTREL_HAVE_QT_MULTIMEDIA)
    return true;
#else
    return false;
#endif
}

bool CAudioOutput::Open(int iSampleRate, int iChannels)
{
#if defined(VANTREL_HAVE_QT_MULTIMEDIA)
    // Without an application object, the sink is never started and Open refuses.
    if (iSampleRate <= 0 || iChannels <= 0 || QCoreApplication::instance() == nullptr) {
        return false;
    }
    m_pImpl->iChannels.store(iChannels);
    // Room for half a second of sound: at 48000 Hz stereo, 48000*2*2*0.5 = 96000 bytes.
    m_pImpl->ring.Reset(static_cast<size_t>(iSampleRate * iChannels * 2 * kBufferSeconds));
    CImpl* pImpl = m_pImpl.get();
    pImpl->OnUiThread([pImpl, iSampleRate, iChannels] { pImpl->Start(iSampleRate, iChannels); });
    return true;
#else
    (void)iSampleRate;
    (void)iChannels;
    return false;
#endif
}

void CAudioOutput::Write(const int16_t* pSamples, int nFrames)
{
    if (pSamples == nullptr || nFrames <= 0) {
        return;
    }
    // Frames times channels times 2 bytes: 480 stereo frames give 1920 bytes.
    const size_t nBytes = static_cast<size_t>(nFrames) * sizeof(int16_t) * static_cast<size_t>(m_pImpl->iChannels.load());
    m_pImpl->ring.Put(reinterpret_cast<const char*>(pSamples), nBytes);
}

void CAudioOutput::Close()
{
    // The ring is cleared on the calling thread at once, so no buffered sound plays while Stop
    // waits to run.
    m_pImpl->ring.Reset(0);
    CImpl* pImpl = m_pImpl.get();
    pImpl->OnUiThread([pImpl] { pImpl->Stop(); });
}
