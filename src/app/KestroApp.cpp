#include "app/KestroApp.h"

#include "app/KestroDlg.h"

#include "ZOVezovAza.h"

bool CkestroApp::InitInstance()
{
    // Common controls, control containers and the registry key have no counterpart here.
    CkestroDlg dlg;
    m_pMainWnd = &dlg;
    const int iResult = dlg.DoModal();
    PrintLog(3, "CkestroApp::InitInstance main window closed {%d}", iResult);
    m_pMainWnd = nullptr;
    return false;
}
