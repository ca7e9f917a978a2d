/* Compiled as C11: the record headers are meant for the camera library's C API as well. */
#include "wire/Records.h"

size_t wire_c_record_sizes(size_t* pSizes, size_t nMax);

size_t wire_c_record_sizes(size_t* pSizes, size_t nMax)
{
    const size_t sizes[] = {sizeof(StreamSettings), sizeof(NetworkSettings), sizeof(TimeSettings),
                            sizeof(EtcParamBlock), sizeof(EtcParamRequest), sizeof(EtcParamResponse),
                            sizeof(LanSearchResult), sizeof(WifiReply), sizeof(WifiSettingsRequest),
                            sizeof(FrameInfo), sizeof(RtmpExSettings)};
    size_t n = sizeof(sizes) / sizeof(sizes[0]);
    size_t i;
    if (n > nMax) {
        n = nMax;
    }
    for (i = 0; i < n; ++i) {
        pSizes[i] = sizes[i];
    }
    return n;
}
