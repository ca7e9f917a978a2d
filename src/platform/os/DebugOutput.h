#pragma once
// The debug output channel: short diagnostic texts (start-up markers, the application log's
// labelled lines, input-check complaints). Realised as unbuffered stderr; callable from any
// thread, one call's text is never interleaved with another's.

#include <functional>
#include <string>

// Writes text exactly as given (no line break is added) and passes it to the capture hook.
void DebugOutput(const std::string& text);

// Installs (or, with an empty function, removes) a hook that receives every text after it has
// been written. The hook runs under the channel's lock: it must be quick and may itself call
// DebugOutput (the lock is re-entrant). Returns the previous hook.
using DebugOutputHook = std::function<void(const std::string&)>;
DebugOutputHook SetDebugOutputHook(DebugOutputHook hook);

// Turns the stderr copy off or on (on by default); the hook still sees every text.
void SetDebugOutputToStderr(bool enabled);
