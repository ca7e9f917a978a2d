#pragma once
#include <cstddef>
#include <cstdint>

// The parameter travels unchanged: an integer, or a pointer to an object the sender keeps alive
// until Notify returns. It is pointer-wide so that pointers survive on 64-bit builds.
using NotifyParam = intptr_t;

class INotifySink {
public:
    virtual ~INotifySink() = default;
    virtual void NotifySink(int id, NotifyParam param) = 0;
};

class INotifyManager {
public:
    virtual int AddNotify(int id, INotifySink* sink) = 0;
    virtual int RemoveNotify(int id, INotifySink* sink) = 0;
    virtual int Notify(int id, NotifyParam param) = 0;
    virtual bool HasNotify(int id) = 0;
    virtual ~INotifyManager() = default;
};

// The process-wide bus, built on first use and destroyed at process exit.
INotifyManager* GetNotifyManager();

// Registers the sink on the process-wide bus for every id of the list (bOn) or removes it from them.
template <size_t N>
void SetNotifySubscriptions(INotifySink* pSink, const int (&aIds)[N], bool bOn)
{
    INotifyManager* pBus = GetNotifyManager();
    for (int id : aIds) {
        if (bOn)
            pBus->AddNotify(id, pSink);
        else
            pBus->RemoveNotify(id, pSink);
    }
}
