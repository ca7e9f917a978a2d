// Start-up of the client. For now it opens the stand-in main window of the window layer; the
// real main window takes its place as the screens are built.
#include "platform/window/app/PlatformInit.h"
#include "platform/window/demo/DemoWnd.h"

int main(int argc, char** argv)
{
    auto pApp = PlatformInit(argc, argv);
    CDemoWnd wnd(1);
    wnd.DoModal();
    return 0;
}
