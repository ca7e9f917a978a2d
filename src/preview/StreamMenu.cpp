/*
 * Turns a camera's stream count and tracking role into the texts of the stream menu, and fills the
 * fixed debug block for a QRM stream. A label comes from the capability name first, then from the
 * role's table, then from the default table. Each table holds an English and a Chinese column
 * indexed by item.
 */
#include "preview/StreamMenu.h"

#include "camera/session/CameraTypeTable.h"

#include <algorithm>
#include <cstring>

namespace {

// Slots past the listed initialisers are null pointers, which _label turns into an empty string.
struct SLabelSet {
    const char* apszEn[kStreamMenuMaxItems];
    const char* apszCn[kStreamMenuMaxItems];
};

const SLabelSet kDefaultNames = {
    {"Main Stream", "Sub Stream", "Stream 3", "Stream 4"},
    {"主码流", "辅码流", "码流3", "码流4", "码流5", "码流6"}};
const SLabelSet kLecturerNames = {
    {"Teacher-close-up", "Teacher-panorama", "Teacher-close-up", "Teacher-panorama"},
    {"教师-特写(ch1)", "教师-全景(ch2)", "教师-特写(ch3)", "教师-全景(ch4)", "教师-特写(ch5)", "教师-全景(ch6)"}};
const SLabelSet kStudentNames = {
    {"Student-close-up", "Student-panorama", "Student-close-up", "Student-panorama"},
    {"学生-特写(ch1)", "学生-全景(ch2)", "学生-特写(ch3)", "学生-全景(ch4)", "学生-特写(ch5)", "学生-全景(ch6)"}};
const SLabelSet kQrxNames = {
    {"close-up", "panorama", "close-up", "panorama"},
    {"特写(ch1)", "全景(ch2)", "特写(ch3)", "全景(ch4)", "特写(ch5)", "全景(ch6)"}};

// Roles without their own set return null, so StreamMenuLabel falls back to the default names.
const SLabelSet* _role_set(int iRole)
{
    switch (iRole) {
    case ROLE_LECTURER: return &kLecturerNames;
    case ROLE_STUDENT: return &kStudentNames;
    case ROLE_QRX: return &kQrxNames;
    default: return nullptr;
    }
}

QString _label(const SLabelSet* pSet, int i, int iLanguage)
{
    if (!pSet || i < 0 || i >= kStreamMenuMaxItems)
        return {};
    // Any language value other than 2 picks English. An index outside 0..kStreamMenuMaxItems-1 has
    // already returned empty above.
    const char* psz = iLanguage == 2 ? pSet->apszCn[i] : pSet->apszEn[i];
    return psz ? QString::fromUtf8(psz) : QString();
}

// Writes v as two bytes, low byte first: 640 becomes 0x80 then 0x02.
void _put16(unsigned char* p, int v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

}  // namespace

int StreamMenuItemCount(int iStreamCount)
{
    // For example, a reported count of 1 gives 2 items and a count of 6 gives 4.
    return std::clamp(iStreamCount, kStreamMenuMinCount, kStreamMenuMaxCount);
}

QString StreamMenuLabel(int i, const QString& strCapabilityName, int iRole, int iLanguage)
{
    if (!strCapabilityName.isEmpty())
        return strCapabilityName;
    const QString strRole = _label(_role_set(iRole), i, iLanguage);
    // An empty role label, as for item 4 of the English lecturer set, drops to the default name,
    // which is also empty there in English.
    return strRole.isEmpty() ? _label(&kDefaultNames, i, iLanguage) : strRole;
}

void BuildQrmDebugBlock(int iStream, unsigned char (&abyBlock)[kQrmDebugBlockSize])
{
    std::memset(abyBlock, 0, sizeof(abyBlock));
    abyBlock[0] = 1;
    abyBlock[2] = 1;
    abyBlock[3] = 1;
    // Any other stream number keeps byte 1 and bytes 4 onward at zero, with only bytes 0, 2 and 3
    // set.
    if (iStream == 1 || iStream == 3) {
        abyBlock[1] = 1;
        _put16(abyBlock + 4, 640);
        _put16(abyBlock + 6, 360);
        abyBlock[8] = 24;
    } else if (iStream == 2) {
        abyBlock[1] = 3;
        _put16(abyBlock + 4, 4);
        _put16(abyBlock + 6, 4);
    }
}
