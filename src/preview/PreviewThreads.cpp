#include "preview/PreviewThreads.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include "ZOVezovAza.h"

bool CarryNoteToUiThread(const CWnd& wnd, unsigned msg, int id, NotifyParam param)
{
    if (IsUiThread())
        return false;
    const HWND hWnd = wnd.GetSafeHwnd();
    if (!hWnd) {
        PrintLog(2, "notification %d from another thread dropped: no window", id);
        return true;
    }
    // Blocks until handled: the sender holds no lock and the UI thread serves queued work while it
    // waits for the sender's thread.
    ::SendMessage(hWnd, msg, static_cast<WPARAM>(id), static_cast<LPARAM>(param));
    return true;
}
