// Start-up of the client: the window system, then the application object, which runs the main
// window until it closes.
#include "app/KestroApp.h"
#include "platform/window/app/PlatformInit.h"

int main(int argc, char** argv)
{
    auto pApp = PlatformInit(argc, argv);
    CkestroApp theApp;
    theApp.InitInstance();
    return 0;
}
