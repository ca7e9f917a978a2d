#pragma once
// Window handles: each created window gets an id that is never used again in the process; the
// handle is that id in pointer form and is never dereferenced. Lookups are thread-safe; the
// CWnd pointer returned may only be used on the user-interface thread.

#include "platform/window/WinDefs.h"

class CWnd;

CWnd* FromHandle(HWND hWnd);   // null for null, unknown or destroyed handles
bool IsWindow(HWND hWnd);

// Registration, used by CWnd.
HWND RegisterWindowHandle(CWnd* pWnd);
void UnregisterWindowHandle(HWND hWnd);
