/*
 * Holds the sound state and the live stream statistics. The frame thread adds frame and byte
 * counts into slot 0 of two three-slot counters. Once a second, Tick turns the counts since the
 * previous tick into fps and kbps, shifts the slots, and builds the display text under m_mtxText;
 * GetText copies that text out. Reset zeroes everything for a new stream.
 */
#include "camera/session/StreamStatus.h"

#include "ZOVezovAza.h"

#include <algorithm>

int CAudioStatus::GetStatus() const
{
    const int iStatus = m_iStatus.load();
    // Every read writes a debug-level log line, so frequent polling fills the log.
    PrintLog(4, "CAudioStatus::GetStatus this=%p status=%d", static_cast<const void*>(this), iStatus);
    return iStatus;
}

int CAudioStatus::ChangeStatus(int iStatus)
{
    // Any value other than 0 or 1 leaves the stored state as it was.
    if (iStatus != 0 && iStatus != 1) {
        PrintLog(1, "CAudioStatus::ChangeStatus FAILEDthis=%p status=%d", static_cast<const void*>(this), iStatus);
        return 1;
    }
    m_iStatus.store(iStatus);
    return 0;
}

void CVideoStatus::AddFrames(int n)
{
    m_aFrames[0].fetch_add(n);
}

void CVideoStatus::AddBytes(int n)
{
    // Zero or negative sizes are dropped, while AddFrames adds whatever it is given.
    if (n > 0)
        m_aBytes[0].fetch_add(n);
}

void CVideoStatus::SetResolution(int iWidth, int iHeight)
{
    // Out-of-range sizes are pinned rather than refused, e.g. 4096*2304 is stored as 3840*2160 and
    // -1 becomes 0.
    m_iWidth.store(std::clamp(iWidth, 0, kMaxWidth));
    m_iHeight.store(std::clamp(iHeight, 0, kMaxHeight));
}

void CVideoStatus::Tick()
{
    // The figures cover what was counted since the previous tick; then the slots shift down.
    const long long llBytes = m_aBytes[0].load() + m_aBytes[1].load();
    const long long llFrames = m_aFrames[0].load() + m_aFrames[1].load();
    // Bytes to kilobits: 262144 bytes in a second give 262144*8/1024 = 2048 kbps.
    const float fKbps = static_cast<float>(llBytes) * 8.0f / 1024.0f;
    const float fFps = static_cast<float>(llFrames);
    for (int i = 0; i < 2; ++i) {
        m_aFrames[i].store(m_aFrames[i + 1].load());
        m_aBytes[i].store(m_aBytes[i + 1].load());
    }
    m_fKbps.store(fKbps);
    m_fFps.store(fFps);
    const int iWidth = m_iWidth.load();
    const int iHeight = m_iHeight.load();
    QString strText;
    // Only above 1024 kbps is the text shown in Mbps, so 2048 kbps reads "2.000Mbps", while
    // exactly 1024 still reads "1024Kbps".
    if (fKbps > 1024.0f)
        strText = QString::asprintf("%d*%d %2.1ffps %2.3fMbps", iWidth, iHeight, static_cast<double>(fFps),
                                    static_cast<double>(fKbps / 1024.0f));
    else
        strText = QString::asprintf("%d*%d %2.1ffps %2.0fKbps", iWidth, iHeight, static_cast<double>(fFps),
                                    static_cast<double>(fKbps));
    std::lock_guard<std::mutex> lock(m_mtxText);
    m_strText = strText;
}

QString CVideoStatus::GetText() const
{
    std::lock_guard<std::mutex> lock(m_mtxText);
    return m_strText;
}

void CVideoStatus::Reset()
{
    // All three slots are cleared, not just the ones Tick sums.
    for (int i = 0; i < 3; ++i) {
        m_aFrames[i].store(0);
        m_aBytes[i].store(0);
    }
    m_fFps.store(0.0f);
    m_fKbps.store(0.0f);
    m_iWidth.store(0);
    m_iHeight.store(0);
    std::lock_guard<std::mutex> lock(m_mtxText);
    m_strText.clear();
}
