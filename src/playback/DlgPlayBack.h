#pragma once
// CDlgPlayBack: the remote playback tab (template 167), a child page of the main window. For now
// the skinned page; the device list, playback window and time panel come with the playback.

#include "platform/window/Dialog.h"

class CDlgPlayBack : public CDialog {
public:
    static constexpr unsigned kIDD = 167;

    explicit CDlgPlayBack(CWnd* pParent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
};
