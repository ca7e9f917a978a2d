/*
 * Turns a fixed-size record text field into a QString, decoding CameraText's bytes as UTF-8.
 */
#include "registry/model/RecordText.h"

#include <string>

#include "registry/model/CameraInfo.h"

QString RecordText(const char* pField, size_t nField)
{
    const std::string str = CameraText(pField, nField);
    return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
}
