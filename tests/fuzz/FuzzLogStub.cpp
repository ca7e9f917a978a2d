// The log calls of the reader, silenced for the standalone libFuzzer build: the log library is not
// part of it, and a log line per input would only slow the fuzzer down.
#include "ZOVezovAza.h"

extern "C" void PrintLog(int, const char*, ...) {}

extern "C" int PrintLogSetFile(const char*)
{
    return 0;
}
