// Logs trace lines into the file named by argv[1] and returns from main at once: what a normal
// exit must still bring to the file.
#include "ZOVezovAza.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || PrintLogSetFile(argv[1]) != 0)
        return 2;
    const int iLines = std::atoi(argv[2]);
    for (int i = 0; i < iLines; ++i)
        PrintLog(5, "mgr lst >> show ID=%d", i);
    return 0;
}
