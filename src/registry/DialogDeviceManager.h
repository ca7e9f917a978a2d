#pragma once
// CDialogDeviceManager: the device management tab (template 133), a child page of the main window.
// For now the skinned page itself and the entry point for broken logins; the managed and online
// lists, the connection monitor and the camera list files come with the device manager.

#include "platform/window/Dialog.h"

class CDialogDeviceManager : public CDialog {
public:
    static constexpr unsigned kIDD = 133;
    // Posted to the page for a broken login: wParam the login id.
    static constexpr unsigned WM_DEVICE_DISCONNECTED = 1124;

    explicit CDialogDeviceManager(CWnd* pParent = nullptr);

    // A login of the camera library broke (called on a library thread). Logs it and posts
    // WM_DEVICE_DISCONNECTED to the page; nothing else here touches the page.
    void DisConnect(int lLoginID, const char* pszIp, int nPort);

protected:
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
};
