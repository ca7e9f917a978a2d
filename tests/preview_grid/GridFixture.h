#pragma once
// What the grid tests share: cameras with their Devices on the scripted camera library (every login
// gets a new id and every stream a new play handle), a grid in a top-level window with the
// play-session map of a stand-in preview tab, the way the device list opens a stream into the grid,
// and a recorder of the notifications the grid and its cells send.

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "camera/FakeCameraLib.h"
#include "camera/session/CameraSession.h"
#include "platform/window/Wnd.h"
#include "preview/IMainPreviewMgr.h"
#include "preview/PlaySessionMap.h"
#include "preview/VideoDrawPackets.h"
#include "preview/VideoWnds.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/Device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

struct SNote {
    int id = 0;
    NotifyParam param = 0;
    std::vector<unsigned char> bytes;   // the record behind 200 and 202
};

class CNoteRecorder : public INotifySink {
public:
    explicit CNoteRecorder(std::vector<int> vecIds);
    ~CNoteRecorder() override;
    CNoteRecorder(const CNoteRecorder&) = delete;
    CNoteRecorder& operator=(const CNoteRecorder&) = delete;

    void NotifySink(int id, NotifyParam param) override;
    std::vector<SNote> Of(int id) const;
    std::vector<int> Ids() const;
    void Clear() { m_vecNotes.clear(); }
    std::vector<SNote> m_vecNotes;

private:
    std::vector<int> m_vecIds;
};

SEtcDrawProgress ProgressOf(const SNote& note);
SEtcDrawDone DoneOf(const SNote& note);

class CTestPreviewMgr : public IMainPreviewMgr {
public:
    CPlaySessionMap& GetPlaySessionMap() override { return m_map; }
    CPlaySessionMap m_map;
};

struct STestCamera {
    CameraInfo info{};
    std::unique_ptr<Device> pDevice;
    CameraSession* Session(int iStream) const { return pDevice ? pDevice->GetSession(iStream) : nullptr; }
};

bool PumpUntil(const std::function<bool()>& fnDone, int iTimeoutMs = 5000);
void Pump(int iMs);

class GridFixture : public ::testing::Test {
protected:
    static constexpr int kCameras = 8;

    void SetUp() override;
    void TearDown() override;

    // The grid (client W x H) in a top-level window at (100, 80); an earlier grid is destroyed.
    void MakeGrid(int iWidth = 803, int iHeight = 603);
    void DestroyGrid();
    CVideoWnds& Grid() { return *m_pGrid; }
    CPlaySessionMap& Map() { return m_mgr.m_map; }

    // The device list's way: a cell from the grid, the stream into it, the bookkeeping. Returns the
    // cell index; -1 no cell; -2 the stream did not start (the cell was given back).
    int Open(CameraSession* pSession);
    // Opens the main stream of the next camera that shows nothing.
    int OpenNext();
    // A left click (press and release) on a cell, as the mouse gives it.
    void Click(int iCell, QPoint pt = QPoint(5, 5));
    int CellOf(CameraSession* pSession) { return Grid().GetWndIndexBySession(pSession); }
    // The grid's bookkeeping agrees with its cells and the map.
    void ExpectConsistent();

    CFakeCameraLib m_lib;
    std::atomic<int> m_iNextLogin{7001};
    std::atomic<int> m_iNextPlay{501};
    std::vector<std::unique_ptr<STestCamera>> m_vecCams;
    CTestPreviewMgr m_mgr;
    std::unique_ptr<CWnd> m_pTop;
    std::unique_ptr<CVideoWnds> m_pGrid;
    std::unique_ptr<CNoteRecorder> m_pRec;
};
