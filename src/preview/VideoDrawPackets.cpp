/*
 * Builds the fixed-layout progress and done records that a video window sends while a region is
 * drawn, choosing the record's fields by the kind of draw request. DrawKindOf maps a notification
 * id to a kind. MakeDrawProgress starts from the area layout and then adjusts the third byte or,
 * for point marks, rewrites the values as an end point and a thickness.
 */
#include "preview/VideoDrawPackets.h"

#include "bus/NotifyIds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Saturates instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
int16_t _i16(int v)
{
    return static_cast<int16_t>(std::clamp(v, int(std::numeric_limits<int16_t>::min()), int(std::numeric_limits<int16_t>::max())));
}

} // namespace

EDrawKind DrawKindOf(int iRequestId)
{
    if (iRequestId == N__ETC_DRAW_TRACK_AREA)
        return EDrawKind::TrackArea;
    // The parity check admits only the even ids in the range, so an odd id between them falls
    // through to None.
    if (iRequestId >= NotifyShieldArea(1) && iRequestId <= NotifyShieldArea(8) && iRequestId % 2 == 0)
        return EDrawKind::ShieldArea;
    if (iRequestId == N__ETC_DRAW_BLACKBOARD_AREA)
        return EDrawKind::BlackboardArea;
    if (iRequestId >= NotifyDrawPoint(1) && iRequestId <= NotifyDrawPoint(4) && iRequestId % 2 == 0)
        return EDrawKind::Point;
    return EDrawKind::None;
}

SEtcDrawProgress MakeDrawProgress(int iRequestId, const SEdgeRect& rcVideo, bool bStartRightOfEnd,
                                  bool bStartBelowEnd, int iVideoW)
{
    SEtcDrawProgress p{};
    p.iRequestId = iRequestId;
    p.entry.byA = 1;
    p.entry.byB = 2;
    p.entry.byC = 1;
    // A 1920-wide stream gives class 3 here and, for point marks, thickness 16 below.
    p.entry.byResolution = static_cast<uint8_t>(DrawResolutionClass(iVideoW));
    p.entry.aiValue[0] = _i16(rcVideo.iLeft);
    p.entry.aiValue[1] = _i16(rcVideo.iRight);
    p.entry.aiValue[2] = _i16(rcVideo.iTop);
    p.entry.aiValue[3] = _i16(rcVideo.iBottom);
    // Track areas and ids of no kind keep the defaults set above.
    switch (DrawKindOf(iRequestId)) {
    case EDrawKind::ShieldArea:
        p.entry.byC = 0;
        break;
    case EDrawKind::BlackboardArea:
        p.entry.byC = 2;
        break;
    case EDrawKind::Point: {
        p.entry.byB = 0;
        p.entry.byC = 2;
        p.entry.aiValue[0] = _i16(bStartRightOfEnd ? rcVideo.iLeft : rcVideo.iRight);
        p.entry.aiValue[1] = _i16(bStartBelowEnd ? rcVideo.iTop : rcVideo.iBottom);
        // Byte 12 of the record is the thickness, byte 13 and the last value carry nothing.
        auto* pBytes = reinterpret_cast<uint8_t*>(&p.entry.aiValue[2]);
        pBytes[0] = static_cast<uint8_t>(DrawLineThickness(iVideoW));
        pBytes[1] = 0;
        p.entry.aiValue[3] = 0;
        break;
    }
    default:
        break;
    }
    return p;
}

SEtcDrawDone MakeDrawDone(bool bAccepted, int iRequestId, const SEdgeRect& rcVideo)
{
    SEtcDrawDone d{};
    // A rejected record keeps all four edges at zero from the value initialisation.
    d.iAccepted = bAccepted ? 1 : 0;
    d.iRequestId = iRequestId;
    if (bAccepted) {
        d.iLeft = rcVideo.iLeft;
        d.iTop = rcVideo.iTop;
        d.iRight = rcVideo.iRight;
        d.iBottom = rcVideo.iBottom;
    }
    return d;
}
