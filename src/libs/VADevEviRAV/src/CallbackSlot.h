#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

// One registered callback and its user value. Calls through the slot never overlap (the invoke lock
// is held across the call), and replacing or clearing the callback returns only once a running call
// has finished, unless it is replaced from inside that call (the same thread), which must not wait
// for itself.
namespace vadev {

template <class Fn>
class CCallbackSlot {
public:
    void Set(Fn pfn, void* pUser)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_pfn = pfn;
        m_pUser = pUser;
        if (m_bRunning && m_runner == std::this_thread::get_id()) {
            return;
        }
        m_cvIdle.wait(lock, [this] { return !m_bRunning; });
    }

    bool IsSet() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pfn != nullptr;
    }

    // Calls the callback with args and the user value; false when none is registered.
    template <class... A>
    bool Invoke(A... args)
    {
        std::lock_guard<std::mutex> invoke(m_invoke);
        Fn pfn = nullptr;
        void* pUser = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_pfn == nullptr) {
                return false;
            }
            pfn = m_pfn;
            pUser = m_pUser;
            m_bRunning = true;
            m_runner = std::this_thread::get_id();
        }
        pfn(args..., pUser);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_bRunning = false;
            m_runner = std::thread::id();
        }
        m_cvIdle.notify_all();
        return true;
    }

private:
    mutable std::mutex m_lock;
    std::mutex m_invoke;
    std::condition_variable m_cvIdle;
    Fn m_pfn = nullptr;
    void* m_pUser = nullptr;
    bool m_bRunning = false;
    std::thread::id m_runner;
};

}  // namespace vadev
