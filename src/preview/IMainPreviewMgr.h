#pragma once
// What the video window grid and the device list need of the preview tab that owns them: the
// play-session map and the camera sub type of the tracking dialog's current camera.

class CPlaySessionMap;

class IMainPreviewMgr {
public:
    virtual ~IMainPreviewMgr() = default;
    virtual CPlaySessionMap& GetPlaySessionMap() = 0;
    // The tracking dialog's current camera sub type (0 while it has none).
    virtual int GetEtcCameraSubType() const { return 0; }
};
