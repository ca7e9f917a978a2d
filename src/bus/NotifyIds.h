#pragma once
// Notification identifiers. The parameter of each is described beside it; a pointer parameter
// points at an object the sender keeps alive until Notify returns.

enum NotifyId : int {
    N__CAMERA_NEW_ONLINE = 1,              // CameraInfo*
    N__CAMERA_LOADED = 2,                  // CameraInfo*
    N__CAMERA_UPDATE = 3,                  // CameraInfo*
    N__CAMERA_DELETE = 4,                  // CameraInfo*
    N__CAMERA_NETINFO_CHANGED = 5,         // CameraInfo*
    N__CAMERA_NAME_CHANGED = 6,            // CameraInfo*
    N__HELP_AUTO_POPUP = 21,               // int: 1 opens the help picture automatically, 0 not

    N__MAINPREVIEW_CLOSE_FOCUS_WND = 40,   // none
    N__MAINPREVIEW_LAYOUT_CHANGED = 41,    // int: 1 single, 2 four windows
    N__MAINPREVIEW_FOCUS_WND_CHANGED = 42, // int: focus window 0..3
    N__MAINPREVIEW_WND_MAX_SIZE = 43,      // none
    N__MAINPREVIEW_WND_MAX_SIZE__SUCC = 44,// int: 1 maximised, 0 normal
    N__MAINPREVIEW_WND_CLOSED = 45,        // int: window index
    N__MAINPREVIEW_FOCUS_CAMERA_CHANGED = 46, // int: app camera id or -1
    UPDATE_FOCUS_WND = 47,                 // int: app camera id
    CLOSE_WND_BY_SESSION_ID = 48,          // CameraSession*
    N__MAINPREVIEW_CLOSE_ALL_WND = 49,     // none
    N__MAINPREVIEW__DEBUG_QRM = 50,        // pointer to a 12-byte block

    N__MAINPREVIEW_ETCPARAMS_START = 70,   // none
    N__MAINPREVIEW_ETCPARAMS_END = 71,     // none
    N__MAINPREVIEW_ETC_MAIN_CTRL = 72,     // pointer to a direct control message
    N__MAINPREVIEW_ETC_MAIN_CTRL_RSP = 73, // pointer to the response
    ETCPARAMS__ON_PRE_START = 74,          // none
    N__MAINPREVIEW_ETCPARAMS_RESUME = 75,  // none
    N__MAINPREVIEW_ETCPARAMS_SAVED = 76,   // none

    N__ETC_DRAW_TRACK_AREA = 100,          // int: model flag (1 narrows the drawing area)
    N__ETC_DRAW_SHIELD_AREA = 102,         // int flag; shield k = 1..8 is 102 + 2 * (k - 1)
    N__ETC_DRAW_BLACKBOARD_AREA = 118,     // int flag
    N__ETC_DRAW_POINT = 120,               // int flag; point k = 1..4 is 120 + 2 * (k - 1)
    N__ETC_DRAW_PROGRESS = 200,            // pointer to {int index; 12-byte entry}
    N__ETC_DRAW_MARKS = 201,               // pointer to 24 bytes, or none
    N__ETC_DRAW_DONE = 202,                // pointer to {int done; int index; rectangle}
    N__ETC_DRAW_PREVIEW = 203,             // pointer to an overlay entry

    N__MAINPREVIEW_FULL_SCREEN = 300,      // none
    N__MAINPREVIEW_FULL_SCREEN_RESTORE = 301, // CameraSession*

    N__PLAYBACK_CAMERA_ADD = 400,          // CameraInfo*
    N__PLAYBACK_CAMERA_UPDATE = 401,       // CameraInfo*
    N__PLAYBACK_CAMERA_DELETE = 402,       // CameraInfo*
    N__PLAYBACK_CAMERA_SELECT = 403,       // CameraSession* (the command session)
    N__PLAYBACK__SEEK = 404,               // pointer to the chosen time
    N__PLAYBACK__STOP = 405,               // none
    N__PLAYBACK__PAUSE = 406,              // int: 1 pause, 0 resume
};

// Shield areas and point marks are numbered from 1.
constexpr int NotifyShieldArea(int k) { return N__ETC_DRAW_SHIELD_AREA + 2 * (k - 1); }
constexpr int NotifyDrawPoint(int k) { return N__ETC_DRAW_POINT + 2 * (k - 1); }
