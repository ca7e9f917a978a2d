#pragma once
// Receivers a CameraSession reports to from camera library threads: the firmware upgrade page
// (progress messages) and the playback time panel (frame times, picture sizes, end of playback).
//
// Both are called on a library thread while the session holds a small lock of its own, so a sink
// must only copy what it is given and hand it to the user-interface thread (post, queue); it must
// never wait for the user-interface thread. Once the session has been told to forget a sink
// (setUpgradeSink (null), StopPlayBack) no further call reaches it.

#include "wire/RecordsMedia.h"

#include <QString>

class CameraSession;

class IUpgradeWndSink {
public:
    // One status message made from a progress report of the camera library.
    virtual ~IUpgradeWndSink() = default;
    virtual void OnUpgradeMessage(const QString& strMessage) = 0;
};

class IPlaybackSink {
public:
    virtual ~IPlaybackSink() = default;
    // A key frame of the played-back stream with its camera time (iSeconds at offset 16).
    virtual void OnPlaybackTime(const FrameInfo& info) = 0;
    // Picture size of every video frame, with the session that plays it.
    virtual void OnPlaybackVideoSize(int iWidth, int iHeight, CameraSession* pSession) = 0;
    // The camera reported the end of the requested range.
    virtual void OnPlaybackFinish() = 0;
};
