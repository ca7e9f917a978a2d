#include "registry/DialogDeviceManager.h"

#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"

#include "ZOVezovAza.h"

#include <cstring>

CDialogDeviceManager::CDialogDeviceManager(CWnd* pParent) : CDialog(kIDD, pParent, QSize(1014, 659)) {}

bool CDialogDeviceManager::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool bCn = GetLanguage() == kLanguageChinese;
    SetBackground(LoadSkinPicture("1-device_manager\\", bCn ? "device-management-cn-max.jpg"
                                                            : "device-management-en-max.jpg"));
    return true;
}

void CDialogDeviceManager::DisConnect(int lLoginID, const char* pszIp, int nPort)
{
    char szIp[16] = {};
    if (pszIp)
        std::strncpy(szIp, pszIp, sizeof(szIp) - 1);
    PrintLog(3, "CDialogDeviceManager::DisConnect {login-id:%d,ip:%s,port:%d }", lLoginID, szIp, nPort);
    PostMessage(WM_DEVICE_DISCONNECTED, static_cast<WPARAM>(static_cast<unsigned>(lLoginID)), 0);
}

LRESULT CDialogDeviceManager::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DEVICE_DISCONNECTED) {
        // The managed cameras and their sessions arrive with the device manager's list.
        PrintLog(3, "CDialogDeviceManager::OnDisConnect <Not Found>{login-id:%d }",
                 static_cast<int>(static_cast<unsigned>(wParam)));
        return 0;
    }
    return CDialog::OnMessage(msg, wParam, lParam);
}

void CDialogDeviceManager::OnDestroy()
{
    PrintLog(3, "CDialogDeviceManager::OnDestroy");
    CDialog::OnDestroy();
}
