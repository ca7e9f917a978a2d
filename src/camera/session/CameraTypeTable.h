#pragma once
// The camera model table: camera type code (from the library's type query) → model name, tracking
// role and tracking sub type. A sub type's tens digit is its role.

#include <QString>

// Tracking roles; 0 means the camera does not track.
enum ETrackRole : int {
    ROLE_NONE = 0,
    ROLE_LECTURER = 1,
    ROLE_STUDENT = 2,
    ROLE_QRT = 3,
    ROLE_QRX = 4,
    ROLE_QRP = 5,
};

constexpr int SUB_TYPE_QRM = 42;

struct SCameraTypeEntry {
    int iTypeCode;
    const char* pszModel;   // ASCII
    int iRole;
    int iSubType;
};

// The entry of a type code; codes not in the table give {code, "UNKNOWN", 0, 0}.
SCameraTypeEntry LookupCameraType(int iTypeCode);
QString CameraModelName(int iTypeCode);
int CameraEtcRole(int iTypeCode);
int CameraSubType(int iTypeCode);
