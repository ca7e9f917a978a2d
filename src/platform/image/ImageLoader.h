#pragma once
// Picture loading for the skin: every skinned window and control gets its images here.
// A missing, unreadable or undecodable file gives an empty image and no message.

#include <QImage>

#include <string>

// Loads the picture at path ("\" separators allowed, names kept exactly as given). A relative
// path is tried against the current directory first, then against the executable's directory.
// The whole file is read (files over 64 MiB are refused) and decoded as JPEG, falling back to
// the format the content shows. Any failure gives an empty QImage.
QImage LoadPicture(const std::string& path);

// As LoadPicture, but a relative path is tried against the current directory only
// (the list header images are looked for there and nowhere else).
QImage LoadPictureCwdOnly(const std::string& path);
