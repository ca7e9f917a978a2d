#pragma once
// CDialogMainPreview: the main preview tab (template 144), a child page of the main window. For now
// the skinned page; the device list, video grid, toolbar and PTZ panel come with the preview.

#include "platform/window/Dialog.h"

class CDialogMainPreview : public CDialog {
public:
    static constexpr unsigned kIDD = 144;

    explicit CDialogMainPreview(CWnd* pParent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
};
