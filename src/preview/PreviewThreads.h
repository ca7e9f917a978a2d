#pragma once
// Notifications that may arrive on another thread (the device manager's connection monitor) but whose
// handling belongs on the user-interface thread: the device list's rows and camera map, the grid's
// cells and the play-session map are only touched there.

#include "bus/INotifySink.h"

class CWnd;

// On the user-interface thread: returns false, the caller handles the notification now. On another
// thread: sends it to the window as msg (wParam the id, lParam the parameter) and waits until the
// window has handled it, so a record or device the parameter points at is still alive while it is
// handled (the senders free a deleted camera's Device only after the notification returned); returns
// true, also when the window is gone (the notification is then dropped).
bool CarryNoteToUiThread(const CWnd& wnd, unsigned msg, int id, NotifyParam param);
