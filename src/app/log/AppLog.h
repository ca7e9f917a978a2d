#pragma once
// The application log: messages about the application as a whole (files that could not be
// opened, windows that could not be created, missing pointers in handlers). They go, filtered by
// the log threshold from Config.ini and labelled with their level, to the debug output channel
// through the main window. Until the main window has registered itself nothing is written.

#include <QString>

// Implemented by the main window.
class IAppLogTarget {
public:
    virtual ~IAppLogTarget() = default;
    // Writes or drops one message; 0 written, 1 dropped.
    virtual int AddLog(int level, const QString& text) = 0;
};

// Registers the target (null removes it). Callable from any thread. When it returns, no call
// into the previous target is running any more, so a window may unregister in its destroy
// handler and then die safely.
void SetAppLogTarget(IAppLogTarget* target);
IAppLogTarget* GetAppLogTarget();

// Hands the message to the registered target; always returns 0.
int AppLog(int level, const QString& text);

// The target's rule: level above threshold → dropped, result 1; otherwise the level's label,
// the text and a line break go to the debug output channel, result 0.
int WriteAppLogLine(int threshold, int level, const QString& text);

// "[ERROR]" 1, "[WARNING]" 2, "[INFO]" 3, "[DEBUG]" 4, "[UNDEFIND]" for every other level.
const char* AppLogLabel(int level);

// The threshold from the "Log"/"level" setting, clamped to 1..4 (default 4).
constexpr int kAppLogDefaultThreshold = 4;
int ClampAppLogThreshold(int level);
