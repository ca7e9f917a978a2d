#pragma once
// What the video window grid needs of the preview tab that owns it: the play-session map.

class CPlaySessionMap;

class IMainPreviewMgr {
public:
    virtual ~IMainPreviewMgr() = default;
    virtual CPlaySessionMap& GetPlaySessionMap() = 0;
};
