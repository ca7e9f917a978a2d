/*
 * ZAZeruZUR — the playback library.
 *
 * Decodes an H.264 stream that the caller feeds frame by frame and presents it in a window (an opaque
 * video surface handle). Every call returns an int; KVPlay_OpenStream returns a play id (> 0 success),
 * the other calls >= 0 on success and < 0 on failure.
 *
 * Threads: any call may be made from any thread; frames of one play id come from one thread at a time.
 */
#ifndef ZAZERUZUR_H
#define ZAZERUZUR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One video frame handed to the decoder; the bytes are copied before the call returns. */
typedef struct KVPlay_VideoFrame {
    int32_t iFrameType;            /* 0: video (the only type accepted) */
    int32_t iSequence;             /* frame sequence number from the camera */
    uint8_t bySub;                 /* 0: key frame */
    int32_t iWidth;                /* picture size the camera reported for the frame */
    int32_t iHeight;
    const unsigned char* pData;    /* H.264 access unit */
    int32_t nLength;
} KVPlay_VideoFrame;

/* Once per process, before any other call. */
int KVPlay_Init(void);
/* A new stream; the argument is reserved (0). Result: play id > 0, or <= 0 on failure. */
int KVPlay_OpenStream(int nReserved);
/* Starts presenting the stream into the window at (x, y) with the given size. */
int KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight);
int KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame);
/* Moves the picture inside its window. */
int KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight);
/* Stops presenting; the stream may be played again. */
int KVPlay_Stop(int nPlayId);
/* Ends the stream; the play id is not valid afterwards. */
int KVPlay_CloseStream(int nPlayId);

#ifdef __cplusplus
}
#endif

#endif /* ZAZERUZUR_H */
