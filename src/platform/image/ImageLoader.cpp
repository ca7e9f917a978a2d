#include "platform/image/ImageLoader.h"

#include "platform/image/JpegCheck.h"
#include "platform/os/AppPath.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr long long kMaxPictureBytes = 64LL * 1024 * 1024;

// Reads the whole regular file at path into out. 0 ok; 1 not a readable regular file;
// 2 empty or too large; 3 read failed or the file changed size while being read.
int _read_file(const std::string& path, QByteArray& out)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return 1;
    }
    if (st.st_size <= 0 || st.st_size > kMaxPictureBytes) {
        return 2;
    }
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp == nullptr) {
        return 1;
    }
    out.resize(static_cast<qsizetype>(st.st_size));
    const size_t got = std::fread(out.data(), 1, static_cast<size_t>(st.st_size), fp);
    std::fclose(fp);
    if (got != static_cast<size_t>(st.st_size)) {
        out.clear();
        return 3;
    }
    return 0;
}

QImage _decode(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return QImage();
    }
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format == nullptr);
    reader.setAutoTransform(false);
    QImage img;
    if (!reader.read(&img) || img.isNull() || img.width() <= 0 || img.height() <= 0) {
        return QImage();
    }
    return img;
}

QImage _decode_picture(const QByteArray& bytes)
{
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    if (IsJpegData(raw, size)) {
        // A cut-off JPEG still decodes (the rest turns grey); treat it as unreadable.
        if (!IsCompleteJpeg(raw, size)) {
            return QImage();
        }
        return _decode(bytes, "jpg");
    }
    return _decode(bytes, nullptr);
}

QImage _load(const std::string& path, bool tryExeDir)
{
    const std::string name = ToSlashPath(path);
    if (name.empty()) {
        return QImage();
    }
    QByteArray bytes;
    int res = _read_file(name, bytes);
    if (res == 1 && tryExeDir && !IsAbsolutePath(name)) {
        // Only a file that cannot be opened here sends the search on to the executable's folder.
        const std::string exeDir = GetExeDir();
        if (!exeDir.empty()) {
            res = _read_file(JoinPath(exeDir, name), bytes);
        }
    }
    if (res != 0) {
        return QImage();
    }
    return _decode_picture(bytes);
}

}  // namespace

QImage LoadPicture(const std::string& path)
{
    return _load(path, true);
}

QImage LoadPictureCwdOnly(const std::string& path)
{
    return _load(path, false);
}
