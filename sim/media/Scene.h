#pragma once
#include <cstdint>
#include <string>

#include "media/Picture.h"
#include "model/Ptz.h"

// The synthetic classroom every virtual camera looks at. The room is a panorama in angles seen from
// the camera's place at the back: the front wall with the blackboard, the side walls, rows of desks
// with students. The still parts are drawn once per process into a large picture; each frame crops
// and scales the part the camera points at and draws the moving parts (the lecturer, the wall
// clock's hands) and the burnt-in texts over it at the output's own resolution.
namespace camsim {

// Where a picture looks: centre in scene degrees (pan to the right, tilt up) and horizontal field of
// view. The vertical field follows from the picture's aspect (square pixels).
struct CSceneView {
    double dPan = 0;
    double dTilt = 0;
    double dHfov = 64;
};

// A camera head's position as a view: pan and tilt in centidegrees map to degrees (the head is
// mounted looking a little down), zoom 0..16384 narrows the field from 64 to 8 degrees.
CSceneView ViewFromPtz(const CPtzPosition& pos);
// The view of a tracking camera: centred on the lecturer at time dTime.
CSceneView TrackingView(double dTime);
// The fixed wide view of the whole room (the second video source).
CSceneView WideView();
// The view the recordings were made with.
CSceneView RecordingView();

// The lecturer's place at time dTime (wall-clock seconds): pan of the feet and the box the figure
// fills, in scene degrees.
struct CLecturerBox {
    double dPan = 0;
    double dLeft = 0, dRight = 0, dBottom = 0, dTop = 0;
};
CLecturerBox LecturerAt(double dTime);

struct CSceneText {
    std::string strName;         // camera name, bottom right
    bool bShowTime = true;       // clock, top left
    int iDateFormat = 0;         // 0..5: Y-M-D, M-D-Y, D-M-Y, the same with the weekday
    bool bDebug = false;         // tracking debug display: a box around the lecturer
    int iIris = 8;               // 0..15; 8 is neutral brightness
};

// Draws the scene at time dTime (camera wall-clock seconds, with fraction) as seen by view into pic
// (its size is the output size); of text only the debug display and the iris count here.
void RenderScene(CPicture& pic, const CSceneView& view, double dTime, const CSceneText& text);
// Burns the clock (top left) and the camera name (bottom right) into a finished picture, sized for
// its height. Drawn per output picture, so streams cropped to another aspect keep them whole.
void DrawCaptions(CPicture& pic, double dTime, const CSceneText& text);

// Text of the burnt-in clock in a date format.
std::string FormatClock(int64_t llSeconds, int iDateFormat);

// Builds the still part now (it is otherwise built by the first render).
void WarmUpScene();

}  // namespace camsim
