#pragma once
// The two small status holders every CameraSession owns: the sound state (CAudioStatus) and the
// live stream's statistics (CVideoStatus). The counters are written on the camera library's frame
// thread and read by the one-second tick on the user-interface thread, so they are atomics; the
// text is produced by the tick and read under a small lock.

#include <QString>

#include <atomic>
#include <mutex>

class CAudioStatus {
public:
    // 0 stopped, 1 playing.
    int GetStatus() const;
    // Only 0 and 1 are accepted; anything else logs and returns 1 with the status unchanged.
    int ChangeStatus(int iStatus);

private:
    std::atomic<int> m_iStatus{0};
};

class CVideoStatus {
public:
    static constexpr int kMaxWidth = 3840;
    static constexpr int kMaxHeight = 2160;

    void AddFrames(int n);
    void AddBytes(int n);
    // Clamped to 0..3840 and 0..2160.
    void SetResolution(int iWidth, int iHeight);
    // Once a second: fps and kbps from the counts since the last tick, then the status text.
    void Tick();
    QString GetText() const;
    float GetFps() const { return m_fFps.load(); }
    float GetKbps() const { return m_fKbps.load(); }
    int GetWidth() const { return m_iWidth.load(); }
    int GetHeight() const { return m_iHeight.load(); }
    // Counters, figures and text back to zero (a new stream).
    void Reset();

private:
    std::atomic<long long> m_aFrames[3] = {};
    std::atomic<long long> m_aBytes[3] = {};
    std::atomic<float> m_fFps{0.0f};
    std::atomic<float> m_fKbps{0.0f};
    std::atomic<int> m_iWidth{0};
    std::atomic<int> m_iHeight{0};
    mutable std::mutex m_mtxText;
    QString m_strText;
};
