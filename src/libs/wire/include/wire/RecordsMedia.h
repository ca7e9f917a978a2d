/* Frame information that travels with every live and playback frame. It keeps the offsets of the
 * camera library's frame info up to offset 44; the data pointer and length that follow there in the
 * library's callback are not sent (the frame message carries the length and the bytes). */
#ifndef VANTREL_WIRE_RECORDS_MEDIA_H
#define VANTREL_WIRE_RECORDS_MEDIA_H

#include "wire/RecordsCommon.h"

#define WIRE_FRAME_VIDEO 0
#define WIRE_FRAME_AUDIO 1

#define WIRE_SUB_KEY_FRAME 0
#define WIRE_SUB_OTHER_FRAME 1

#define WIRE_VIDEO_H264 1
#define WIRE_VIDEO_H265 2

#define WIRE_AUDIO_AAC 1    /* ADTS frames */
#define WIRE_AUDIO_G711A 2
#define WIRE_AUDIO_G711U 3

typedef struct FrameInfo {
    int32_t iFrameType;     /* WIRE_FRAME_* */
    int32_t iCodec;         /* 4: WIRE_VIDEO_* or WIRE_AUDIO_* */
    int32_t iSequence;      /* 8 */
    uint8_t bySub;          /* 12: WIRE_SUB_KEY_FRAME for a key frame */
    uint8_t abyReserved13[3];
    int32_t iSeconds;       /* 16: camera wall-clock seconds since 1970, no zone offset */
    int32_t iMilliseconds;  /* 20: 0..999 */
    int32_t iWidth;         /* 24: video, every frame */
    int32_t iHeight;        /* 28 */
    int32_t iSampleRate;    /* 32: audio, Hz */
    int32_t iChannels;      /* 36: audio */
    int32_t iReserved40;
} FrameInfo;
WIRE_CHECK_SIZE(FrameInfo, 44);
WIRE_CHECK_OFFSET(FrameInfo, iSequence, 8);
WIRE_CHECK_OFFSET(FrameInfo, bySub, 12);
WIRE_CHECK_OFFSET(FrameInfo, iSeconds, 16);
WIRE_CHECK_OFFSET(FrameInfo, iMilliseconds, 20);
WIRE_CHECK_OFFSET(FrameInfo, iWidth, 24);
WIRE_CHECK_OFFSET(FrameInfo, iHeight, 28);

#endif
