#pragma once
// Snapshots: one decoded picture written as a still image, the format chosen by the file name's
// extension (case does not matter): ".jpg" / ".jpeg" JPEG, ".png" PNG, ".bmp" BMP. Encoded with
// libavcodec's mjpeg, png and bmp encoders at the picture's full decoded size.

struct AVFrame;

namespace media {

enum SnapshotResult : int {
    kSnapshotOk = 0,
    kSnapshotBadPath = 1,     // null or empty path, or an extension other than the three
    kSnapshotNoPicture = 2,   // null or empty frame
    kSnapshotConvert = 3,     // the picture could not be converted for the encoder
    kSnapshotEncode = 4,      // the encoder failed
    kSnapshotFile = 5,        // the file could not be created or written
};

// Writes pFrame to pszPath (replacing a file there). The file is written whole or not at all: it
// goes to a temporary name beside the target first and is renamed when complete.
int WriteSnapshot(const AVFrame* pFrame, const char* pszPath);

// The format a path asks for: 1 JPEG, 2 PNG, 3 BMP, 0 none of them.
int SnapshotFormatOf(const char* pszPath);

}  // namespace media
