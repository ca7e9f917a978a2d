#pragma once
// The records a video window sends while a region is drawn on its picture: the progress record
// (N__ETC_DRAW_PROGRESS, 16 bytes) after every move with the button down and once more at the end,
// and the done record (N__ETC_DRAW_DONE, 24 bytes) whenever a drawing mode ends. Little-endian,
// fixed layout; both travel by pointer and live only while the notification is delivered.

#include "preview/VideoGeometry.h"

#include <cstddef>
#include <cstdint>

// The 12-byte entry after the request id. For areas: a, b, c, the resolution class and the
// rectangle (left, right, top, bottom). For point marks: the end point (x, y) in the first two
// values and the line thickness in the low byte of the third; the rest is zero.
struct SEtcDrawEntry {
    uint8_t byA;
    uint8_t byB;
    uint8_t byC;
    uint8_t byResolution;
    int16_t aiValue[4];
};

struct SEtcDrawProgress {
    int32_t iRequestId;
    SEtcDrawEntry entry;
};

struct SEtcDrawDone {
    int32_t iAccepted;    // 1 finished with the left button, 0 cancelled
    int32_t iRequestId;
    int32_t iLeft;        // video pixels; all 0 unless accepted
    int32_t iTop;
    int32_t iRight;
    int32_t iBottom;
};

static_assert(sizeof(SEtcDrawEntry) == 12);
static_assert(sizeof(SEtcDrawProgress) == 16);
static_assert(offsetof(SEtcDrawProgress, entry) == 4);
static_assert(offsetof(SEtcDrawProgress, entry) + offsetof(SEtcDrawEntry, aiValue) == 8);
static_assert(sizeof(SEtcDrawDone) == 24);

// What a draw request asks for.
enum class EDrawKind { None, TrackArea, ShieldArea, BlackboardArea, Point };

// The kind of a notification id: 100 track area, 102..116 (even) shield areas, 118 blackboard,
// 120..126 (even) point marks; anything else None.
EDrawKind DrawKindOf(int iRequestId);
inline bool IsDrawRequest(int iRequestId) { return DrawKindOf(iRequestId) != EDrawKind::None; }

// The progress record of a request. rcVideo is the drawn rectangle in video pixels (left <= right,
// top <= bottom); for point marks the end point is taken from it: x = left when the start point lies
// right of the current point, else right; y = top when the start lies below the current point, else
// bottom. iVideoW chooses the resolution class and the line thickness.
SEtcDrawProgress MakeDrawProgress(int iRequestId, const SEdgeRect& rcVideo, bool bStartRightOfEnd,
                                  bool bStartBelowEnd, int iVideoW);

// The done record: the rectangle only when accepted, zeros otherwise.
SEtcDrawDone MakeDrawDone(bool bAccepted, int iRequestId, const SEdgeRect& rcVideo);
