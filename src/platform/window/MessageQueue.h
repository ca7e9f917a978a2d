#pragma once
// Window messages across threads.
//
// PostMessage may be called from any thread: the message is queued to the user-interface thread
// and handled there by the window's Dispatch; messages from one posting thread arrive in the
// order they were posted (posts, RunOnUi calls and timer requests share one queue). A message
// whose window is gone by the time it would be handled is dropped without a sound.
//
// SendMessage on the UI thread calls the window directly and returns its result. From another
// thread it blocks until the UI thread has handled the message. Never call it from a thread the
// UI thread may be waiting for (a join, a lock): that is a deadlock. Waits on the UI thread for
// worker threads use WaitPumping so the workers' queued work keeps flowing.

#include "platform/window/WinDefs.h"

#include <functional>

bool PostMessage(HWND hWnd, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendMessage(HWND hWnd, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Queues fn to run on the UI thread (also when called on it: it runs later, from the event loop).
// Returns false when there is no application to run it.
bool RunOnUi(std::function<void()> fn);

// True on the thread that runs the application's event loop.
bool IsUiThread();

// UI-thread wait that keeps handling queued work: checks fnDone, then handles events for up to
// iPollMs (no user input), until fnDone returns true or iTimeoutMs (< 0: no limit) has passed.
// Returns fnDone's last answer.
bool WaitPumping(const std::function<bool()>& fnDone, int iPollMs, int iTimeoutMs = -1);
