/*
 * Tests loading pictures from files: LoadPicture looks for a relative name first under the current
 * directory and then beside the executable, while LoadPictureCwdOnly looks only in the current
 * directory, and the unreadable, truncated, oversized or non-file inputs tested all yield a null
 * QImage. Test pictures are made in memory by Encode, and the ImageLoader fixture moves the
 * current directory into a fresh temporary folder for each test and back afterwards, so relative
 * names resolve there. IsCompleteJpeg is tested on its own against byte buffers: a whole stream
 * passes and no shorter prefix does.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/image/ImageLoader.h"
#include "platform/image/JpegCheck.h"
#include "platform/os/AppPath.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Fills a w x h picture with one colour and saves it into memory in the given format at quality
// 90, returning the encoded bytes; callers use the size to tell which file was loaded.
std::string Encode(int w, int h, const char* format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, 90);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Runs each test with the current directory set to an empty temporary folder.
class ImageLoader : public ::testing::Test {
protected:
    // The old directory is saved first so TearDown can return to it; TearDown runs before m_cwd is
    // destroyed, so the process never sits in a deleted folder.
    void SetUp() override
    {
        m_strOldCwd = std::filesystem::current_path().string();
        std::filesystem::current_path(m_cwd.Path());
    }
    void TearDown() override { std::filesystem::current_path(m_strOldCwd); }

    CTempFolder m_cwd;
    std::string m_strOldCwd;
};

// A skin folder beside the test executable, unique to this run, removed afterwards.
class ExeDirSkin {
public:
    // The process id in the folder name keeps test runs at the same time from sharing one folder.
    ExeDirSkin() : m_strFolder("img3-probe-" + std::to_string(::getpid()))
    {
        CTempFolder::Write(GetExeDir() + "/" + m_strFolder + "/en/Probe.JPG", Encode(32, 16, "JPG"));
    }
    ~ExeDirSkin()
    {
        std::error_code ec;
        std::filesystem::remove_all(GetExeDir() + "/" + m_strFolder, ec);
    }
    // Builds the relative name with backslash separators, the form LoadPicture is given in these
    // tests.
    std::string Relative(const char* name) const { return m_strFolder + "\\en\\" + name; }

private:
    std::string m_strFolder;
};

TEST_F(ImageLoader, FallsBackToTheExecutableFolderExceptForCwdOnly)
{
    ExeDirSkin skin;
    // Only the executable's folder holds the file here, as the current directory starts empty.
    const QImage img = LoadPicture(skin.Relative("Probe.JPG"));
    EXPECT_EQ(img.size(), QSize(32, 16));
    EXPECT_TRUE(LoadPictureCwdOnly(skin.Relative("Probe.JPG")).isNull());
    EXPECT_TRUE(LoadPicture(skin.Relative("probe.jpg")).isNull());  // names are case-sensitive
    EXPECT_TRUE(LoadPicture(skin.Relative("Missing.JPG")).isNull());

    // A copy in the current directory wins over the executable's.
    CTempFolder::Write(m_cwd.Path() + "/" + ToSlashPath(skin.Relative("Probe.JPG")), Encode(8, 8, "JPG"));
    // The 8 x 8 size tells the current directory's copy from the 32 x 16 one beside the
    // executable.
    EXPECT_EQ(LoadPicture(skin.Relative("Probe.JPG")).size(), QSize(8, 8));
    EXPECT_EQ(LoadPictureCwdOnly(skin.Relative("Probe.JPG")).size(), QSize(8, 8));
}

TEST_F(ImageLoader, AbsolutePathAndOtherFormats)
{
    const std::string jpg = m_cwd.File("abs.jpg");
    CTempFolder::Write(jpg, Encode(5, 7, "JPG"));
    EXPECT_EQ(LoadPicture(jpg).size(), QSize(5, 7));
    const std::string png = m_cwd.File("really-a-png.jpg");
    CTempFolder::Write(png, Encode(3, 4, "PNG"));
    EXPECT_EQ(LoadPicture(png).size(), QSize(3, 4));  // content decides when it is not JPEG
    const std::string tail = m_cwd.File("tail.jpg");
    // Bytes after the end of the picture must not make the file unreadable.
    CTempFolder::Write(tail, Encode(6, 6, "JPG") + "trailing bytes after the end marker");
    EXPECT_EQ(LoadPicture(tail).size(), QSize(6, 6));
}

TEST_F(ImageLoader, BadFilesGiveEmptyImages)
{
    const std::string good = Encode(40, 30, "JPG");
    std::string hugeHeader = good;
    // Claim 65000 x 65000 pixels in the frame header: refused, not allocated.
    for (size_t i = 2; i + 9 < hugeHeader.size(); ++i) {
        if (static_cast<unsigned char>(hugeHeader[i]) == 0xFF && static_cast<unsigned char>(hugeHeader[i + 1]) == 0xC0) {
            hugeHeader[i + 5] = '\xFD';
            hugeHeader[i + 6] = '\xE8';
            hugeHeader[i + 7] = '\xFD';
            hugeHeader[i + 8] = '\xE8';
            break;
        }
    }
    struct {
        const char* m_szName;
        std::string m_strBytes;
    } const cases[] = {
        {"empty.jpg", ""},
        {"half.jpg", good.substr(0, good.size() / 2)},
        {"no-end-marker.jpg", good.substr(0, good.size() - 2)},
        {"text.jpg", "this is not a picture\n"},
        {"soi-then-garbage.jpg", std::string("\xFF\xD8\xFF") + std::string(3000, '\x55')},
        {"huge-header.jpg", hugeHeader},
        {"zeros.jpg", std::string(4096, '\0')},
    };
    // Each file is written into the current directory and loaded by its bare name, so a null
    // result comes from the content and not from a missing file.
    for (const auto& c : cases) {
        CTempFolder::Write(m_cwd.File(c.m_szName), c.m_strBytes);
        EXPECT_TRUE(LoadPicture(c.m_szName).isNull()) << c.m_szName;
    }
    // A folder and an empty name must give null images as well.
    std::filesystem::create_directory(m_cwd.File("folder.jpg"));
    EXPECT_TRUE(LoadPicture("folder.jpg").isNull());
    EXPECT_TRUE(LoadPicture("").isNull());

    // Over 64 MiB: refused before anything is read (a sparse file costs no disk).
    const std::string big = m_cwd.File("big.jpg");
    CTempFolder::Write(big, good);
    // One byte over the limit; resize_file extends the file without writing the extra bytes.
    std::filesystem::resize_file(big, 64ull * 1024 * 1024 + 1);
    EXPECT_TRUE(LoadPicture(big).isNull());
}

TEST(JpegCheck, NoStrictPrefixCountsAsComplete)
{
    const std::string good = Encode(24, 24, "JPG");
    const auto* bytes = reinterpret_cast<const unsigned char*>(good.data());
    // Only the whole stream is complete; every shorter length, from zero up to one byte short,
    // must be rejected.
    ASSERT_TRUE(IsCompleteJpeg(bytes, good.size()));
    for (size_t n = 0; n < good.size(); ++n) {
        ASSERT_FALSE(IsCompleteJpeg(bytes, n)) << "prefix of " << n << " bytes";
    }
    // A null buffer is rejected even with a non-zero length.
    EXPECT_FALSE(IsCompleteJpeg(nullptr, 100));
    // Stray bytes between two segments are skipped, as the decoder skips them.
    ASSERT_EQ(static_cast<unsigned char>(good[3]), 0xE0);
    // The two bytes after the segment's marker hold its length big-endian, counting themselves, so
    // the segment ends 4 + length bytes from the start; a length of 16 gives an end of 20.
    const size_t app0End = 4 + ((static_cast<unsigned char>(good[4]) << 8) | static_cast<unsigned char>(good[5]));
    // Two stray bytes are inserted there, between the first segment and the next marker.
    const std::string stray = good.substr(0, app0End) + std::string("\x00\x13", 2) + good.substr(app0End);
    EXPECT_TRUE(IsCompleteJpeg(reinterpret_cast<const unsigned char*>(stray.data()), stray.size()));
    // A segment length pointing past the end.
    const unsigned char lying[] = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF, 0x00, 0xFF, 0xD9};
    EXPECT_FALSE(IsCompleteJpeg(lying, sizeof(lying)));
    const unsigned char minimal[] = {0xFF, 0xD8, 0xFF, 0xD9};
    // The start and end markers alone form the shortest stream accepted.
    EXPECT_TRUE(IsCompleteJpeg(minimal, sizeof(minimal)));
}

}  // namespace
