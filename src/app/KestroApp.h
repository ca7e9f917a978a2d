#pragma once
// CkestroApp: the application object. Runs the main window modally; when it closes, the process ends.

class CkestroDlg;

class CkestroApp {
public:
    // Builds the main window, runs it modally and destroys it. Returns false: there is nothing to
    // run after the main window.
    bool InitInstance();

    CkestroDlg* m_pMainWnd = nullptr;   // while the main window runs
};
