/*
 * Maps a camera type code to its model name, tracking role and sub type through a linear search of
 * a fixed table; the three accessors each repeat the lookup and return one field of the entry.
 */
#include "camera/session/CameraTypeTable.h"

namespace {

// Several codes share the name "UNKNOWN" but still carry a role; 200 and 201 repeat the role and
// sub type of 23 and 24.
constexpr SCameraTypeEntry kTable[] = {
    {23, "QRB", 1, 12},
    {24, "QRC", 2, 22},
    {25, "UNKNOWN", 3, 30},
    {28, "QRA", 1, 10},
    {38, "UNKNOWN", 2, 20},
    {41, "QRX-QRK", 4, 40},
    {44, "QRX-QRL", 4, 41},
    {46, "QRE", 2, 21},
    {47, "QRD", 1, 11},
    {48, "QRG", 1, 13},
    {51, "QRX-QRM", 4, SUB_TYPE_QRM},
    {52, "QRJ", 2, 23},
    {53, "QRH", 1, 14},
    {54, "QRX-QRN", 4, 43},
    {55, "QRP", 5, 50},
    {200, "UNKNOWN", 1, 12},
    {201, "UNKNOWN", 2, 22},
};

}  // namespace

SCameraTypeEntry LookupCameraType(int iTypeCode)
{
    // The first entry whose code matches wins; with 17 entries a linear scan is enough.
    for (const SCameraTypeEntry& entry : kTable) {
        if (entry.iTypeCode == iTypeCode)
            return entry;
    }
    return SCameraTypeEntry{iTypeCode, "UNKNOWN", ROLE_NONE, 0};
}

QString CameraModelName(int iTypeCode)
{
    return QString::fromLatin1(LookupCameraType(iTypeCode).pszModel);
}

int CameraEtcRole(int iTypeCode)
{
    return LookupCameraType(iTypeCode).iRole;
}

int CameraSubType(int iTypeCode)
{
    return LookupCameraType(iTypeCode).iSubType;
}
