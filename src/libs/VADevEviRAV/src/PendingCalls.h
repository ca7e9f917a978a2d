#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "wire/Frame.h"

// The requests of one connection that wait for their answer, keyed by request id. A caller thread
// adds its waiter, sends, and waits until its deadline; the connection's reader completes the waiter
// whose id the answer carries. A waiter that gave up is removed, so its late answer finds nobody and
// is dropped. Once the connection is gone every waiter is failed and no new one is taken.
namespace vadev {

using Clock = std::chrono::steady_clock;

class CWaiter {
public:
    explicit CWaiter(uint16_t uType) : m_uType(uType) {}

    uint16_t Type() const { return m_uType; }
    // First completion wins; later ones are ignored.
    void Complete(int iResult, wire::CFrame&& frame);
    // WaitUntil: true when completed before the deadline.
    bool WaitUntil(Clock::time_point deadline);
    int Result() const;
    wire::CFrame TakeFrame();

private:
    const uint16_t m_uType;
    mutable std::mutex m_lock;
    std::condition_variable m_cvDone;
    bool m_bDone = false;
    int m_iResult = 0;
    wire::CFrame m_frame;
};

class CPendingCalls {
public:
    // Registers the waiter under a fresh request id; 0 when the connection is gone (no id is 0).
    uint32_t Add(const std::shared_ptr<CWaiter>& pWaiter);
    // Takes the waiter of an answer out of the table; null when nobody waits for that id.
    std::shared_ptr<CWaiter> Take(uint32_t uRequestId);
    void Remove(uint32_t uRequestId);
    // Fails every waiter with iResult and refuses new ones from now on.
    void FailAll(int iResult);
    // A request id for a message that is not waited for (keep-alive, logout).
    uint32_t NextId();
    size_t Count() const;

private:
    uint32_t _next_id_locked();

    mutable std::mutex m_lock;
    std::unordered_map<uint32_t, std::shared_ptr<CWaiter>> m_mapWaiters;
    uint32_t m_uLastId = 0;
    bool m_bClosed = false;
};

}  // namespace vadev
