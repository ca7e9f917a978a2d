#pragma once
// A camera record's text field for display (the Qt side of CameraText).

#include <QString>

#include <cstddef>

// The bytes up to the first NUL (never past the field), read as UTF-8 (the system code page here).
QString RecordText(const char* pField, size_t nField);
template <size_t N>
QString RecordText(const char (&field)[N])
{
    return RecordText(field, N);
}
