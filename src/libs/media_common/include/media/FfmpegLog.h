#pragma once
// FFmpeg's own log lines. Damaged camera streams make the decoders complain on every unit; the media
// code counts what it refuses and its users log that themselves, so FFmpeg is told to print only fatal
// errors. Done once per process by every decoder and writer; calling it again does nothing.

namespace media {

void QuietFfmpegLog();

}  // namespace media
