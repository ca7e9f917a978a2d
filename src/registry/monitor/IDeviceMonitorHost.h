#pragma once
// What the connection monitor needs from its owner, the device manager tab. Everything but
// PostToUi and PostDisconnect is called on the user-interface thread; the monitor never touches a
// window itself.

#include <functional>

class IDeviceMonitorHost {
public:
    virtual ~IDeviceMonitorHost() = default;

    // Any thread: queues fn to run on the user-interface thread. false when it cannot be queued.
    virtual bool PostToUi(std::function<void()> fn) = 0;
    // User-interface thread: waits until fnDone returns true, running queued user-interface work
    // meanwhile (the monitor's threads may be waiting for such work).
    virtual void WaitServingUi(const std::function<bool()>& fnDone) = 0;
    // Any thread (the camera library's): posts message 1124 with (app camera id, login id) to the
    // tab, whose handler calls CDeviceMonitor::OnDisconnectMessage.
    virtual void PostDisconnect(int iAppCamId, int lLoginId) = 0;

    // The row of the camera has a new status byte (already stored): show its text in column 6.
    virtual void OnRowStatusChanged(int iAppCamId, int iStatus) = 0;
    // A check found the camera connected; notifications 1 and (with an SD card) 400 are sent.
    // The tab refreshes the row from the record (_update_online_device_info).
    virtual void OnCameraOnline(int iAppCamId) = 0;
    // A round showed results: repaint the list.
    virtual void OnResultsShown() = 0;
    // The camera is being removed (notifications 4 and 402 are sent; the device and record are
    // destroyed right after): drop the row data kept for it.
    virtual void OnCameraRemoved(int iAppCamId) = 0;
};
