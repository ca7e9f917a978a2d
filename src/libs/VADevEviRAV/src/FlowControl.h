#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

// Flow control of one login's media: the bytes its stream threads have not consumed yet. Above the
// high mark the connection stops reading from the socket (the camera then has to wait, as TCP makes
// it); once the stream threads bring it below the low mark, reading resumes. So a stream thread that
// falls behind (a download written slower than the camera sends it) never makes memory grow without
// bound, and no frame is lost on the way.
namespace vadev {

class CFlowControl {
public:
    static constexpr size_t kHighBytes = 16u * 1024u * 1024u;
    static constexpr size_t kLowBytes = 4u * 1024u * 1024u;

    // Called (from a stream thread) when reading should resume.
    void SetResume(std::function<void()> fnResume)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_fnResume = std::move(fnResume);
    }

    void Add(size_t nBytes) { m_nQueued.fetch_add(nBytes); }
    void Release(size_t nBytes)
    {
        const size_t nLeft = m_nQueued.fetch_sub(nBytes) - nBytes;
        if (nLeft < kLowBytes && m_bPaused.exchange(false)) {
            std::function<void()> fn;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                fn = m_fnResume;
            }
            if (fn) {
                fn();
            }
        }
    }

    // On the strand after a read: true when reading must pause now (a stream thread resumes it).
    bool PauseReading()
    {
        if (m_nQueued.load() <= kHighBytes) {
            return false;
        }
        m_bPaused.store(true);
        // Drained meanwhile? Then take the pause back, unless a stream thread already did (it then
        // resumes reading itself).
        if (m_nQueued.load() < kLowBytes && m_bPaused.exchange(false)) {
            return false;
        }
        return true;
    }

    bool IsPaused() const { return m_bPaused.load(); }
    size_t Queued() const { return m_nQueued.load(); }

private:
    std::atomic<size_t> m_nQueued{0};
    std::atomic<bool> m_bPaused{false};
    std::mutex m_lock;
    std::function<void()> m_fnResume;
};

}  // namespace vadev
