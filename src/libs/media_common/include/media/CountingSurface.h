#pragma once
// CCountingSurface: a video surface without a display, for tests and benchmarks. It counts the
// pictures presented to it, keeps the last one, and can hand every picture to an observer (on the
// presenting thread). Register it for a made-up handle:
//
//     media::CCountingSurface surface(640, 360);
//     media::CCountingSurface::CRegistration reg(&surface, hFakeWnd);

#include <atomic>
#include <functional>
#include <mutex>

#include "media/VideoSurface.h"

namespace media {

class CCountingSurface : public IVideoSurface {
public:
    using Observer = std::function<void(const CVideoPicture&)>;

    explicit CCountingSurface(int iWidth = 0, int iHeight = 0) : m_iWidth(iWidth), m_iHeight(iHeight) {}

    void Present(const CVideoPicture& picture) override
    {
        Observer fn;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_last = picture;
            fn = m_fnObserver;
        }
        m_nPresented.fetch_add(1);
        if (fn) {
            fn(picture);
        }
    }
    void Clear() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_last = CVideoPicture{};
        m_nCleared.fetch_add(1);
    }
    void GetSize(int& iWidth, int& iHeight) const override
    {
        iWidth = m_iWidth.load();
        iHeight = m_iHeight.load();
    }

    void SetSize(int iWidth, int iHeight)
    {
        m_iWidth.store(iWidth);
        m_iHeight.store(iHeight);
    }
    void SetObserver(Observer fn)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_fnObserver = std::move(fn);
    }

    int Presented() const { return m_nPresented.load(); }
    int Cleared() const { return m_nCleared.load(); }
    // The last picture presented (empty after Clear).
    CVideoPicture Last() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_last;
    }

    // Registers a surface for a handle for as long as it lives.
    class CRegistration {
    public:
        CRegistration(IVideoSurface* pSurface, void* hWnd) : m_pSurface(pSurface), m_hWnd(hWnd)
        {
            RegisterVideoSurface(hWnd, pSurface);
        }
        ~CRegistration() { UnregisterVideoSurface(m_hWnd, m_pSurface); }
        CRegistration(const CRegistration&) = delete;
        CRegistration& operator=(const CRegistration&) = delete;

    private:
        IVideoSurface* m_pSurface;
        void* m_hWnd;
    };

private:
    mutable std::mutex m_lock;
    CVideoPicture m_last;
    Observer m_fnObserver;
    std::atomic<int> m_nPresented{0};
    std::atomic<int> m_nCleared{0};
    std::atomic<int> m_iWidth;
    std::atomic<int> m_iHeight;
};

}  // namespace media
