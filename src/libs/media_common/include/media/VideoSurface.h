#pragma once
// Video surfaces: where the camera and playback libraries put their decoded pictures.
//
// The libraries get an opaque window handle (void*) from the caller (SDK_RealPlay, KVPlay_Play). The
// window layer registers one IVideoSurface per handle that shows video; the libraries look the handle
// up for every picture and drop the picture when no surface is registered for it. The picture is
// already converted and scaled: BGRA bytes (B, G, R, 255 in memory; a 32-bit 0xffRRGGBB word on a
// little-endian machine) of exactly the target rectangle, so a window only has to copy it to the
// screen at (iX, iY) of its client area.
//
// Header-only and free of Qt and FFmpeg, so that the window layer can include it without linking the
// media code; the registry is one object per program (an inline function's static).
//
// Threads: Present and Clear are called from decoder threads, GetSize from any thread. A surface must
// not block in them (store the picture, post a repaint). Unregister waits until no call into the
// surface is running any more; after it returns the libraries never reach that surface again. Never
// unregister from inside Present or Clear.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace media {

// One presented picture. The pixel buffer is shared: a surface may keep the picture (the newest one)
// as long as it likes; the bytes never change while anyone holds them.
struct CVideoPicture {
    std::shared_ptr<const uint8_t> pPixels;  // iStride * iHeight bytes, BGRA
    int iWidth = 0;                          // picture size = target rectangle size
    int iHeight = 0;
    int iStride = 0;                         // bytes per row, a multiple of 4
    int iX = 0;                              // where the picture goes in the surface's client area
    int iY = 0;
    int iSourceWidth = 0;                    // decoded picture size before scaling
    int iSourceHeight = 0;
    int iSequence = 0;                       // the frame's sequence number from its sender
    int64_t llArrivalNs = 0;                 // steady clock (ns) when the library received the frame
};

class IVideoSurface {
public:
    virtual ~IVideoSurface() = default;
    // The newest picture; replaces any picture not shown yet.
    virtual void Present(const CVideoPicture& picture) = 0;
    // The picture is gone (the stream stopped or was hidden): show the window's own background.
    virtual void Clear() = 0;
    // Current client size in pixels (0 x 0 when unknown).
    virtual void GetSize(int& iWidth, int& iHeight) const = 0;
};

// The process-wide map from window handle to surface.
class CVideoSurfaceRegistry {
public:
    static CVideoSurfaceRegistry& Get()
    {
        static CVideoSurfaceRegistry s_registry;
        return s_registry;
    }

    // Registers pSurface for hWnd (replacing an earlier surface of that handle). False for null
    // arguments.
    bool Register(void* hWnd, IVideoSurface* pSurface)
    {
        if (hWnd == nullptr || pSurface == nullptr) {
            return false;
        }
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            auto it = m_mapSurfaces.find(hWnd);
            if (it == m_mapSurfaces.end()) {
                m_mapSurfaces.emplace(hWnd, CEntry{pSurface, 0});
                return true;
            }
            if (it->second.nUsers == 0) {
                it->second.pSurface = pSurface;
                return true;
            }
            m_cvIdle.wait(lock);
        }
    }

    // Removes the surface of hWnd when it is pSurface (null: whatever is registered) and waits until
    // no call into it runs.
    void Unregister(void* hWnd, IVideoSurface* pSurface = nullptr)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            auto it = m_mapSurfaces.find(hWnd);
            if (it == m_mapSurfaces.end() || (pSurface != nullptr && it->second.pSurface != pSurface)) {
                return;
            }
            if (it->second.nUsers == 0) {
                m_mapSurfaces.erase(it);
                return;
            }
            m_cvIdle.wait(lock);
        }
    }

    bool IsRegistered(void* hWnd) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return hWnd != nullptr && m_mapSurfaces.count(hWnd) != 0;
    }

    // Runs fn(surface) while the surface can not go away. False when hWnd has no surface.
    template <class F>
    bool With(void* hWnd, F&& fn)
    {
        IVideoSurface* pSurface = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_mapSurfaces.find(hWnd);
            if (hWnd == nullptr || it == m_mapSurfaces.end()) {
                return false;
            }
            pSurface = it->second.pSurface;
            ++it->second.nUsers;
        }
        struct CRelease {
            CVideoSurfaceRegistry* pThis;
            void* hWnd;
            ~CRelease() { pThis->_release(hWnd); }
        } release{this, hWnd};
        fn(*pSurface);
        return true;
    }

    bool Present(void* hWnd, const CVideoPicture& picture)
    {
        return With(hWnd, [&](IVideoSurface& s) { s.Present(picture); });
    }
    bool Clear(void* hWnd)
    {
        return With(hWnd, [](IVideoSurface& s) { s.Clear(); });
    }
    bool GetSize(void* hWnd, int& iWidth, int& iHeight)
    {
        iWidth = 0;
        iHeight = 0;
        return With(hWnd, [&](IVideoSurface& s) { s.GetSize(iWidth, iHeight); });
    }

private:
    struct CEntry {
        IVideoSurface* pSurface = nullptr;
        int nUsers = 0;
    };

    void _release(void* hWnd)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_mapSurfaces.find(hWnd);
            if (it != m_mapSurfaces.end()) {
                --it->second.nUsers;
            }
        }
        m_cvIdle.notify_all();
    }

    mutable std::mutex m_lock;
    std::condition_variable m_cvIdle;
    std::unordered_map<void*, CEntry> m_mapSurfaces;
};

// Short forms for the window layer.
inline bool RegisterVideoSurface(void* hWnd, IVideoSurface* pSurface)
{
    return CVideoSurfaceRegistry::Get().Register(hWnd, pSurface);
}
inline void UnregisterVideoSurface(void* hWnd, IVideoSurface* pSurface)
{
    CVideoSurfaceRegistry::Get().Unregister(hWnd, pSurface);
}

}  // namespace media
