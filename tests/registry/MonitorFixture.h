/*
 * Drives a CDeviceMonitor against a fake camera library and a temporary list file, running each
 * round's thread work in sequence on the test thread. Members are declared so that the objects
 * passed by reference are built first: m_lib before m_world, m_dir before m_file, and m_cameras,
 * m_file and m_host before m_monitor. SetUp then links the host back to the monitor.
 */
#pragma once
#include "../camera_session/FakeCameraWorld.h"
#include "RegistryTestSupport.h"

#include "camera/session/CameraSession.h"
#include "registry/model/CameraListFile.h"
#include "registry/model/ManagedCameras.h"
#include "registry/monitor/DeviceMonitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MonitorFixture : public ::testing::Test {
protected:
    void SetUp() override { m_host.m_pMonitor = &m_monitor; }

    // A managed camera as the add paths leave it: record, device, row, file.
    int AddCamera(const std::string& strIp, int iStatus = NOT_CONNECTED)
    {
        const int iId = m_cameras.NextAppCamId();
        auto pCamera = std::make_unique<CameraInfo>(MakeRecord(iId, strIp, "cam-" + strIp));
        // The copy is taken before the move, so the same record can go to the file once the list
        // owns it.
        const CameraInfo copy = *pCamera;
        EXPECT_EQ(m_cameras.Add(std::move(pCamera), iStatus), 0);
        EXPECT_EQ(m_file.Append(copy), 0);
        return iId;
    }

    // One round of every thread's work, run here in order.
    void Round()
    {
        m_monitor.PutUnconnectDevices();
        while (m_monitor.CheckNextQueued()) {
        }
        m_monitor.TakeNewResults();
        m_monitor.ShowGettedConnectResult();
        m_monitor.RemoveUnconnectDevices();
    }

    std::vector<int> FileIds()
    {
        std::vector<CameraInfo> vecRecords;
        CCameraListFile(m_dir.Path()).ReadRecords(vecRecords);
        std::vector<int> vecIds;
        for (const CameraInfo& r : vecRecords)
            vecIds.push_back(r.lAppCamID);
        return vecIds;
    }

    bool Queued(int iAppCamId)
    {
        for (const SCheckEntry& e : m_monitor.QueueSnapshot())
            if (e.m_iAppCamId == iAppCamId)
                return true;
        return false;
    }

    // FindDevice's result is dereferenced directly, so call this only for a camera still in the
    // list.
    CameraSession* MainSession(int iAppCamId) { return m_cameras.FindDevice(iAppCamId)->GetSession(STREAM_1); }

    CFakeCameraLib m_lib;
    CFakeCameraWorld m_world{m_lib};
    CTempFolder m_dir;
    CCameraListFile m_file{m_dir.Path()};
    CTestHost m_host;
    CManagedCameras m_cameras;
    CDeviceMonitor m_monitor{m_cameras, m_file, m_host};
    CNotifyRecorder m_notes;
};
