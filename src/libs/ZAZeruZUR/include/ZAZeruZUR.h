/*
 * ZAZeruZUR — the playback library.
 *
 * Decodes an H.264 stream that the caller feeds frame by frame and presents it in a window (an opaque
 * video surface handle): the newest picture, scaled to the picture rectangle, on the surface the
 * window layer registered for the handle (media/VideoSurface.h). Decoding happens on the caller's
 * thread, inside KVPlay_InputVideoData. Damaged frames are refused; the picture comes back at the
 * next key frame.
 *
 * Every call returns an int; KVPlay_OpenStream returns a play id (> 0 success, never reused), the
 * other calls >= 0 on success and < 0 on failure: -1 unknown or closed play id, -2 bad argument
 * (null frame or data, not a video frame, length outside 1..8 MiB), -3 the decoder refused the frame,
 * -4 internal failure.
 *
 * Threads: any call may be made from any thread; calls on one play id are serialised.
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
/* Starts presenting the stream into the window at (x, y) with the given size (the whole window
 * when the size is not positive); the newest picture, if any, is shown at once. */
int KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight);
int KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame);
/* Moves the picture inside its window (shown again at once); a size of 0 hides it. */
int KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight);
/* Stops presenting and clears the window's picture; frames are still decoded, and the stream may be
 * played again. */
int KVPlay_Stop(int nPlayId);
/* Ends the stream; the play id is not valid afterwards. */
int KVPlay_CloseStream(int nPlayId);

#ifdef __cplusplus
}
#endif

#endif /* ZAZERUZUR_H */
