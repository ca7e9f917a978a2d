#pragma once
// CMp4Writer: H.264 (or H.265) access units into an MP4 file with libavformat, without re-encoding.
//
// The file is created by Open (so a path that can not be written fails at once). The MP4 header
// needs the parameter sets and the picture size, so the stream in the file starts with the first
// access unit that carries them (a key frame as cameras send it); units before that are skipped. Time
// stamps are the caller's milliseconds, made relative to the first unit written; a stamp that does not
// rise is moved just behind the previous one. Each unit is written when the next one arrives, so that
// every sample gets its true duration; Close writes the last one (with the duration before it) and
// the MP4 index. A writer that never wrote a unit removes its empty file on Close.
//
// One thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace media {

class CMp4Writer {
public:
    enum Result : int {
        kOk = 0,
        kBadPath = 1,        // null or empty path
        kCannotCreate = 2,   // the folder or the file could not be created
        kNotOpen = 3,        // Write or Close without an open file
        kSkipped = 4,        // unit skipped: no parameter sets seen yet, or damaged input
        kMuxFailed = 5,      // libavformat refused the header, a packet or the index
        kNothingWritten = 6, // Close of a file that never got a unit (the file is removed)
    };

    CMp4Writer();
    ~CMp4Writer();   // closes the file (as Close)
    CMp4Writer(const CMp4Writer&) = delete;
    CMp4Writer& operator=(const CMp4Writer&) = delete;

    // Missing parent folders are created.
    int Open(const char* pszPath);
    // iCodec: kCodecH264 or kCodecH265 (NalUnits.h). The first unit written fixes the file's codec;
    // units of another codec are skipped afterwards.
    int Write(const uint8_t* pData, size_t nSize, int64_t llTimeMs, int iCodec);
    int Close();

    bool IsOpen() const { return m_pFormat != nullptr; }
    long long FramesWritten() const { return m_llWritten; }
    const std::string& Path() const { return m_strPath; }

private:
    int _start(const uint8_t* pData, size_t nSize);
    int _write_held(int64_t llDurationTicks);
    void _abandon();

    AVFormatContext* m_pFormat = nullptr;
    AVStream* m_pStream = nullptr;
    AVPacket* m_pHeld = nullptr;          // the unit waiting for its successor
    bool m_bHolding = false;
    bool m_bHeaderWritten = false;
    bool m_bFailed = false;
    int m_iCodec = 0;
    int64_t m_llFirstMs = 0;
    int64_t m_llLastTicks = -1;
    int64_t m_llLastDuration = 0;
    long long m_llWritten = 0;
    std::string m_strPath;
};

}  // namespace media
