#pragma once
// The texts of the device list's stream menu and the debug block sent when a stream of a QRM camera
// opens.

#include <QString>

constexpr int kStreamMenuMaxItems = 10;
constexpr int kStreamMenuFirstCommand = 10;   // item i carries command 10 + i
constexpr int kStreamMenuMinCount = 2;
constexpr int kStreamMenuMaxCount = 4;
constexpr int kQrmDebugBlockSize = 12;

// The number of items for the stream count the camera reports: clamped to 2..4.
int StreamMenuItemCount(int iStreamCount);

// The text of item i (0-based): the stream's name from the camera's capability when it is not
// empty; else label i of the tracking role's set (ROLE_LECTURER, ROLE_STUDENT, ROLE_QRX); else the
// default name of stream i. Chinese when iLanguage is 2, English otherwise. Empty for an item that
// has no text in any set.
QString StreamMenuLabel(int i, const QString& strCapabilityName, int iRole, int iLanguage);

// The block of N__MAINPREVIEW__DEBUG_QRM for stream n: bytes 0, 2 and 3 are 1; streams 1 and 3:
// byte 1 = 1, int16 at 4 = 640, int16 at 6 = 360, byte 8 = 24; stream 2: byte 1 = 3, int16 at 4 = 4,
// int16 at 6 = 4; every other byte 0 (little-endian).
void BuildQrmDebugBlock(int iStream, unsigned char (&abyBlock)[kQrmDebugBlockSize]);
