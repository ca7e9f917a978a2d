// The shared media code on its own: Annex B helpers, the presenter (decode, newest picture, scale,
// present), damaged input, snapshots, the MP4 writer and the sound decoder.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "MediaSupport.h"
#include "media/AudioDecoder.h"
#include "media/CountingSurface.h"
#include "media/Mp4Writer.h"
#include "media/NalUnits.h"
#include "media/PictureScaler.h"
#include "media/PlaneHalver.h"
#include "media/SnapshotWriter.h"
#include "media/VideoPresenter.h"

using namespace mediatest;

namespace {

// The same handle is given to SetWindow and to each surface registration, which pairs a presenter
// with its surface in these tests.
void* const kWindow = reinterpret_cast<void*>(0x7001);

// A function-local static, so the clip is encoded on first use and shared by every test. The tests
// rely on frames 0, 10 and 20 being key frames.
const std::vector<CEncodedFrame>& Clip320()
{
    static const std::vector<CEncodedFrame> s_vec = EncodeH264(320, 240, 40, 25, 10);
    return s_vec;
}

// Feeds units to a presenter, presenting after each; returns the last picture the surface got.
media::CVideoPicture Feed(media::CVideoPresenter& presenter, media::CCountingSurface& surface,
                          const std::vector<CEncodedFrame>& vecFrames)
{
    // Sequences count from 0, so the last presented picture carries clip.size() - 1.
    int iSeq = 0;
    for (const CEncodedFrame& f : vecFrames) {
        presenter.Decode(f.vecData.data(), f.vecData.size(), media::kCodecH264, iSeq++, 0);
        presenter.PresentNewest();
    }
    return surface.Last();
}

// Compares only width * 4 bytes per row, so pictures with different stride padding can still
// match. A missing buffer or a size mismatch counts as different.
bool SamePixels(const media::CVideoPicture& a, const media::CVideoPicture& b)
{
    if (a.pPixels == nullptr || b.pPixels == nullptr || a.iWidth != b.iWidth || a.iHeight != b.iHeight) {
        return false;
    }
    for (int y = 0; y < a.iHeight; ++y) {
        if (std::memcmp(a.pPixels.get() + static_cast<size_t>(y) * a.iStride,
                        b.pPixels.get() + static_cast<size_t>(y) * b.iStride, static_cast<size_t>(a.iWidth) * 4) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A key frame carries parameter sets and the frame after it carries none.
TEST(NalUnits, KeyFramesCarryParameterSetsAndOthersDoNot)
{
    const auto& clip = Clip320();
    ASSERT_GE(clip.size(), 20u);
    ASSERT_TRUE(clip[0].bKey);
    EXPECT_TRUE(media::HasKeyPicture(clip[0].vecData.data(), clip[0].vecData.size(), media::kCodecH264));
    EXPECT_FALSE(media::ParameterSets(clip[0].vecData.data(), clip[0].vecData.size(), media::kCodecH264).empty());
    EXPECT_FALSE(media::HasKeyPicture(clip[1].vecData.data(), clip[1].vecData.size(), media::kCodecH264));
    EXPECT_TRUE(media::ParameterSets(clip[1].vecData.data(), clip[1].vecData.size(), media::kCodecH264).empty());
    // Units are split at both start code lengths; nothing before the first start code counts.
    const std::vector<uint8_t> vecBytes = {9, 9, 0, 0, 1, 0x67, 1, 2, 0, 0, 0, 1, 0x68, 3, 0, 0, 1, 0x65, 4};
    // The first unit runs from after the three-byte start code to the next four-byte start code,
    // which is three bytes; the two leading bytes belong to no unit.
    const auto vecUnits = media::SplitNalUnits(vecBytes.data(), vecBytes.size(), media::kCodecH264);
    ASSERT_EQ(vecUnits.size(), 3u);
    EXPECT_EQ(vecUnits[0].iType, 7);
    EXPECT_EQ(vecUnits[0].nSize, 3u);
    EXPECT_EQ(vecUnits[1].iType, 8);
    EXPECT_EQ(vecUnits[2].iType, 5);
    // The first three bytes hold no complete start code, so no unit is found.
    EXPECT_TRUE(media::SplitNalUnits(vecBytes.data(), 3, media::kCodecH264).empty());
}

// The source stride is padded by 5, so it never equals twice the width, and the widths straddle
// multiples of 16.
TEST(PlaneHalver, EverySampleIsTheMeanOfItsBlockAtAnyWidth)
{
    for (const int iWidth : {1, 15, 16, 17, 33, 960}) {
        SCOPED_TRACE(iWidth);
        const int iHeight = 3;
        const int iSrcStride = 2 * iWidth + 5;
        std::vector<uint8_t> vecSrc(static_cast<size_t>(iSrcStride) * 2 * iHeight);
        for (size_t i = 0; i < vecSrc.size(); ++i) {
            // Fills the source with well-spread bytes taken from the top bits of a product.
            vecSrc[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
        }
        std::vector<uint8_t> vecDst(static_cast<size_t>(iWidth) * iHeight, 0);
        media::HalvePlane(vecSrc.data(), iSrcStride, vecDst.data(), iWidth, iWidth, iHeight);
        for (int y = 0; y < iHeight; ++y) {
            for (int x = 0; x < iWidth; ++x) {
                const uint8_t* a = vecSrc.data() + static_cast<size_t>(2 * y) * iSrcStride + 2 * x;
                const uint8_t* b = a + iSrcStride;
                const int iExact = (a[0] + a[1] + b[0] + b[1]) / 4;
                const int iGot = vecDst[static_cast<size_t>(y) * iWidth + x];
                // One step of tolerance accepts rounding as well as truncation: a block of 1, 2,
                // 3, 4 is exactly 2, and 3 also passes.
                ASSERT_LE(std::abs(iGot - iExact), 1) << x << "," << y;
            }
        }
    }
}

// Black left half, white right half, grey chroma: whatever path a target size takes (halvings,
// libswscale, conversion only), the picture keeps its place and its levels.
TEST(PictureScaler, KeepsGeometryAndLevelsOnEveryPath)
{
    AVFrame* pFrame = av_frame_alloc();
    pFrame->format = AV_PIX_FMT_YUV420P;
    pFrame->width = 1920;
    pFrame->height = 1080;
    ASSERT_GE(av_frame_get_buffer(pFrame, 64), 0);
    // Rows are addressed through linesize because av_frame_get_buffer may pad each row beyond 1920
    // bytes.
    for (int y = 0; y < 1080; ++y) {
        std::memset(pFrame->data[0] + static_cast<size_t>(y) * pFrame->linesize[0], 16, 960);
        std::memset(pFrame->data[0] + static_cast<size_t>(y) * pFrame->linesize[0] + 960, 235, 960);
    }
    for (int p = 1; p <= 2; ++p) {
        for (int y = 0; y < 540; ++y) {
            std::memset(pFrame->data[p] + static_cast<size_t>(y) * pFrame->linesize[p], 128, 960);
        }
    }
    media::CPictureScaler scaler;
    // The list covers the source size, sizes below it and sizes above it.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1920, 1080}, {960, 540}, {956, 538}, {480, 270},
                                                                 {320, 180}, {1280, 720}, {2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        media::CVideoPicture picture;
        ASSERT_TRUE(scaler.Scale(pFrame, w, h, picture));
        EXPECT_EQ(picture.iWidth, w);
        EXPECT_EQ(picture.iHeight, h);
        EXPECT_EQ(picture.iSourceWidth, 1920);
        EXPECT_GE(picture.iStride, w * 4);
        // Samples an eighth of the width in from each edge, so any blur at the centre boundary
        // does not matter. The bounds of 3 and 252 allow small level rounding, and alpha must be
        // opaque.
        for (const int y : {0, h / 2, h - 1}) {
            const uint8_t* pRow = picture.pPixels.get() + static_cast<size_t>(y) * picture.iStride;
            const uint8_t* pLeft = pRow + static_cast<size_t>(w / 8) * 4;
            const uint8_t* pRight = pRow + static_cast<size_t>(w - 1 - w / 8) * 4;
            for (int c = 0; c < 3; ++c) {
                EXPECT_LE(pLeft[c], 3) << "black stays left";
                EXPECT_GE(pRight[c], 252) << "white stays right";
            }
            EXPECT_EQ(pLeft[3], 255);
        }
    }
    media::CVideoPicture picture;
    // A zero width or a null frame is refused.
    EXPECT_FALSE(scaler.Scale(pFrame, 0, 10, picture));
    EXPECT_FALSE(scaler.Scale(nullptr, 10, 10, picture));
    av_frame_free(&pFrame);
}

TEST(VideoPresenter, PresentsEveryPictureScaledToTheRectangleAndFollowsMoves)
{
    // The surface is 640x480 but the rectangle is 160x120, and the picture follows the rectangle.
    media::CCountingSurface surface(640, 480);
    media::CCountingSurface::CRegistration reg(&surface, kWindow);
    media::CVideoPresenter presenter;
    presenter.SetWindow(kWindow, 160, 120);
    const auto& clip = Clip320();
    Feed(presenter, surface, clip);
    // Each unit results in exactly one presentation.
    EXPECT_EQ(surface.Presented(), static_cast<int>(clip.size()));
    media::CVideoPicture last = surface.Last();
    EXPECT_EQ(last.iWidth, 160);
    EXPECT_EQ(last.iHeight, 120);
    EXPECT_EQ(last.iSourceWidth, 320);
    EXPECT_EQ(last.iSourceHeight, 240);
    EXPECT_EQ(last.iSequence, static_cast<int>(clip.size()) - 1);
    ASSERT_NE(last.pPixels, nullptr);
    EXPECT_EQ(last.pPixels.get()[3], 255) << "opaque BGRA";
    int w = 0;
    int h = 0;
    // PictureSize reports the decoded size, not the presented one.
    presenter.PictureSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    // A move re-presents the newest picture at once, at the new place and size.
    presenter.MoveRect(10, 20, 80, 60);
    // A move must be reported once through TakeTargetChanged; Refresh then adds one presentation.
    ASSERT_TRUE(presenter.TakeTargetChanged());
    presenter.Refresh();
    last = surface.Last();
    EXPECT_EQ(surface.Presented(), static_cast<int>(clip.size()) + 1);
    EXPECT_EQ(last.iX, 10);
    EXPECT_EQ(last.iY, 20);
    EXPECT_EQ(last.iWidth, 80);
    EXPECT_EQ(last.iHeight, 60);

    // Hidden: the surface is cleared and nothing is scaled or presented, decoding goes on.
    presenter.MoveRect(0, 0, 0, 0);
    presenter.Refresh();
    EXPECT_EQ(surface.Cleared(), 1);
    const long long llDecoded = presenter.Decoded();
    const int nPresented = surface.Presented();
    // Only the first five frames, which begin with the key frame at 0.
    Feed(presenter, surface, std::vector<CEncodedFrame>(clip.begin(), clip.begin() + 5));
    EXPECT_EQ(surface.Presented(), nPresented);
    EXPECT_EQ(presenter.Decoded(), llDecoded + 5);
}

TEST(VideoPresenter, WithoutRectangleFillsTheSurfaceAndWithoutSurfaceOnlyDecodes)
{
    media::CVideoPresenter presenter;
    // A zero size means no rectangle, and the unregistered surface never receives a picture, yet
    // every unit is decoded.
    presenter.SetWindow(kWindow, 0, 0);
    media::CCountingSurface none;
    Feed(presenter, none, Clip320());
    EXPECT_EQ(presenter.Presented(), 0);
    EXPECT_EQ(presenter.Decoded(), static_cast<long long>(Clip320().size()));

    media::CCountingSurface surface(200, 100);
    media::CCountingSurface::CRegistration reg(&surface, kWindow);
    // Once a surface is registered for the window, Refresh presents the newest picture at the full
    // surface size.
    presenter.Refresh();
    EXPECT_EQ(surface.Last().iWidth, 200);
    EXPECT_EQ(surface.Last().iHeight, 100);
}

// Damage of every kind is skipped and the picture after the next key frame is exactly the one a
// clean stream gives.
TEST(VideoPresenter, DamagedUnitsAreSkippedAndThePictureRecoversAtTheNextKeyFrame)
{
    const auto& clip = Clip320();
    // The reference picture is the one a clean stream leaves after its last frame.
    ASSERT_TRUE(clip[20].bKey);
    media::CCountingSurface reference(320, 240);
    media::CVideoPicture clean;
    {
        media::CCountingSurface::CRegistration reg(&reference, kWindow);
        media::CVideoPresenter presenter;
        presenter.SetWindow(kWindow, 160, 120);
        clean = Feed(presenter, reference, clip);
    }
    struct CCase {
        const char* pszName;
        std::function<void(std::vector<uint8_t>&)> fnDamage;
    };
    const std::vector<CCase> vecCases = {
        {"flipped bits", [](std::vector<uint8_t>& v) { for (size_t i = 8; i < v.size(); i += 7) v[i] ^= 0x5A; }},
        {"truncated", [](std::vector<uint8_t>& v) { v.resize(v.size() / 3); }},
        {"no start code", [](std::vector<uint8_t>& v) { std::fill(v.begin(), v.begin() + 4, 0xFF); }},
        {"garbage", [](std::vector<uint8_t>& v) { for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 37); }},
        {"one byte", [](std::vector<uint8_t>& v) { v.resize(1); }},
    };
    for (const CCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        std::vector<CEncodedFrame> vecDamaged = clip;
        // Frames 11 and 12 stay intact but depend on the damaged frame 10.
        for (int i : {10, 13, 14, 15}) {  // a key frame and the frames after it
            c.fnDamage(vecDamaged[static_cast<size_t>(i)].vecData);
        }
        media::CCountingSurface surface(320, 240);
        media::CCountingSurface::CRegistration reg(&surface, kWindow);
        media::CVideoPresenter presenter;
        presenter.SetWindow(kWindow, 160, 120);
        const media::CVideoPicture last = Feed(presenter, surface, vecDamaged);
        // The last frame belongs to the group starting at 20, so its pixels must match the clean
        // run exactly.
        EXPECT_TRUE(SamePixels(last, clean));
        EXPECT_GE(surface.Presented(), 25);  // frames 0..9 and 20..39 at least
    }
}

TEST(VideoPresenter, SizeChangeAtAKeyFrameGivesTheNewSize)
{
    const std::vector<CEncodedFrame> vecSmall = EncodeH264(176, 144, 12, 25, 6, 3);
    std::vector<CEncodedFrame> vecMixed(Clip320().begin(), Clip320().begin() + 15);
    vecMixed.insert(vecMixed.end(), vecSmall.begin(), vecSmall.end());
    media::CCountingSurface surface(320, 240);
    media::CCountingSurface::CRegistration reg(&surface, kWindow);
    media::CVideoPresenter presenter;
    presenter.SetWindow(kWindow, 160, 120);
    // The clip joins 15 frames at 320x240 with the small clip, and every unit, across the size
    // change, is presented.
    media::CVideoPicture last = Feed(presenter, surface, vecMixed);
    EXPECT_EQ(last.iSourceWidth, 176);
    EXPECT_EQ(last.iSourceHeight, 144);
    EXPECT_EQ(last.iWidth, 160);
    EXPECT_EQ(surface.Presented(), static_cast<int>(vecMixed.size()));

    // The new size arriving mid-GOP (its key frame lost) waits for the next key frame.
    std::vector<CEncodedFrame> vecCut(Clip320().begin(), Clip320().begin() + 15);
    // Leaving out the small clip's first frame, its key frame, means its frames 1 to 5 have no
    // reference.
    vecCut.insert(vecCut.end(), vecSmall.begin() + 1, vecSmall.end());
    media::CVideoPresenter second;
    second.SetWindow(kWindow, 160, 120);
    // The surface is shared with the first run, so only the difference is checked.
    const int nBefore = surface.Presented();
    last = Feed(second, surface, vecCut);
    EXPECT_EQ(last.iSourceWidth, 176);
    EXPECT_EQ(surface.Presented() - nBefore, 15 + 6);  // the old size, then from the key frame at 6
}

TEST(Snapshot, WritesEachFormatAtTheDecodedSizeAndRefusesBadPaths)
{
    media::CVideoPresenter presenter;
    // No picture has been decoded yet.
    EXPECT_EQ(presenter.Snapshot("x.jpg", 0), media::kSnapshotNoPicture);
    media::CCountingSurface surface;
    Feed(presenter, surface, std::vector<CEncodedFrame>(Clip320().begin(), Clip320().begin() + 3));
    const std::string strDir = TempDir("snapshot");
    // Upper-case extensions, .jpeg and missing folders on the path are all accepted.
    for (const char* pszName : {"a.jpg", "b.PNG", "c.bmp", "sub/dir/d.jpeg"}) {
        SCOPED_TRACE(pszName);
        const std::string strPath = strDir + "/" + pszName;
        // Written at the decoded 320x240, though the surface was left unsized.
        ASSERT_EQ(presenter.Snapshot(strPath.c_str(), 1000), media::kSnapshotOk);
        const CImageInfo info = ProbeImage(strPath);
        EXPECT_TRUE(info.bDecoded);
        EXPECT_EQ(info.iWidth, 320);
        EXPECT_EQ(info.iHeight, 240);
    }
    EXPECT_EQ(ProbeImage(strDir + "/a.jpg").strCodec, "mjpeg");
    EXPECT_EQ(ProbeImage(strDir + "/b.PNG").strCodec, "png");
    EXPECT_EQ(ProbeImage(strDir + "/c.bmp").strCodec, "bmp");
    // An unknown extension and no extension are both refused as bad paths.
    EXPECT_EQ(presenter.Snapshot((strDir + "/e.gif").c_str(), 0), media::kSnapshotBadPath);
    EXPECT_EQ(presenter.Snapshot((strDir + "/noext").c_str(), 0), media::kSnapshotBadPath);
    // A folder that is a file can not be written into.
    EXPECT_EQ(presenter.Snapshot((strDir + "/a.jpg/f.png").c_str(), 0), media::kSnapshotFile);
    // After a failed write, the .part path holds no bytes.
    EXPECT_EQ(FileSize(strDir + "/a.jpg/f.png.part"), 0u);
}

TEST(Mp4Writer, WritesEveryUnitWithItsTimeAndADecodableFile)
{
    const std::vector<CEncodedFrame> vecClip = EncodeH264(320, 240, 75, 25, 25);
    const std::string strDir = TempDir("mp4");
    const std::string strPath = strDir + "/three_seconds.mp4";
    media::CMp4Writer writer;
    ASSERT_EQ(writer.Open(strPath.c_str()), media::CMp4Writer::kOk);
    // Frames 40 ms apart, 75 of them, give 3.0 s at 25 fps.
    const int64_t llBase = 1709251200000LL;
    for (size_t i = 0; i < vecClip.size(); ++i) {
        ASSERT_EQ(writer.Write(vecClip[i].vecData.data(), vecClip[i].vecData.size(), llBase + static_cast<int64_t>(i) * 40,
                               media::kCodecH264),
                  media::CMp4Writer::kOk);
    }
    ASSERT_EQ(writer.Close(), media::CMp4Writer::kOk);
    const CMp4Info info = ProbeMp4(strPath);
    ASSERT_TRUE(info.bOpened);
    EXPECT_EQ(info.iCodecId, AV_CODEC_ID_H264);
    EXPECT_EQ(info.iWidth, 320);
    EXPECT_EQ(info.iHeight, 240);
    EXPECT_EQ(info.nPackets, 75);
    EXPECT_EQ(info.nDecoded, 75);
    EXPECT_EQ(info.nKeyPackets, 3);
    EXPECT_NEAR(info.dDurationSec, 3.0, 0.05);
    ASSERT_EQ(info.vecPtsMs.size(), 75u);
    EXPECT_EQ(info.vecPtsMs[1] - info.vecPtsMs[0], 40);
}

TEST(Mp4Writer, StartsAtTheFirstKeyFrameAndCopesWithBadTimesAndPaths)
{
    const auto& clip = Clip320();
    const std::string strDir = TempDir("mp4_edges");
    media::CMp4Writer writer;
    ASSERT_EQ(writer.Open((strDir + "/late_start.mp4").c_str()), media::CMp4Writer::kOk);
    // The writer skips frames until the first key frame at 10. Every frame gets the same time of
    // 1000, which is why the times are checked only for not decreasing.
    for (size_t i = 5; i < 30; ++i) {  // frames 5..9 come before any key frame
        const int iResult = writer.Write(clip[i].vecData.data(), clip[i].vecData.size(), 1000, media::kCodecH264);
        EXPECT_EQ(iResult, i < 10 ? media::CMp4Writer::kSkipped : media::CMp4Writer::kOk) << i;
    }
    ASSERT_EQ(writer.Close(), media::CMp4Writer::kOk);
    const CMp4Info info = ProbeMp4(strDir + "/late_start.mp4");
    // Frames 10 to 29 are written, 20 packets.
    EXPECT_EQ(info.nPackets, 20);
    EXPECT_EQ(info.nDecoded, 20);
    for (size_t i = 1; i < info.vecPtsMs.size(); ++i) {
        EXPECT_GE(info.vecPtsMs[i], info.vecPtsMs[i - 1]) << "times that do not rise are moved behind";
    }

    // The writer is reused after Close. A path under a file cannot be created, an empty path is
    // bad, closing with nothing written leaves an empty file, and Write after Close reports
    // kNotOpen.
    EXPECT_EQ(writer.Open((strDir + "/late_start.mp4/x.mp4").c_str()), media::CMp4Writer::kCannotCreate);
    EXPECT_EQ(writer.Open(""), media::CMp4Writer::kBadPath);
    ASSERT_EQ(writer.Open((strDir + "/empty.mp4").c_str()), media::CMp4Writer::kOk);
    EXPECT_EQ(writer.Close(), media::CMp4Writer::kNothingWritten);
    EXPECT_EQ(FileSize(strDir + "/empty.mp4"), 0u);
    EXPECT_EQ(writer.Write(clip[0].vecData.data(), clip[0].vecData.size(), 0, media::kCodecH264),
              media::CMp4Writer::kNotOpen);
}

namespace {

// AAC frames in ADTS from libavcodec's AAC encoder, 1 kHz tone.
std::vector<std::vector<uint8_t>> AacFrames(int iRate, int nChannels, int nFrames)
{
    // The encoder is drained after each frame and flushed with a null frame at the end, so delayed
    // packets are not lost. Each packet is prefixed with a seven-byte header.
    const AVCodec* pCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    pContext->sample_rate = iRate;
    av_channel_layout_default(&pContext->ch_layout, nChannels);
    pContext->sample_fmt = AV_SAMPLE_FMT_FLTP;
    pContext->bit_rate = 64000;
    avcodec_open2(pContext, pCodec, nullptr);
    AVFrame* pFrame = av_frame_alloc();
    pFrame->nb_samples = pContext->frame_size;
    pFrame->format = pContext->sample_fmt;
    av_channel_layout_copy(&pFrame->ch_layout, &pContext->ch_layout);
    av_frame_get_buffer(pFrame, 0);
    AVPacket* pPacket = av_packet_alloc();
    std::vector<std::vector<uint8_t>> vecOut;
    // Picked from the rate: 16000 gives 8, and any rate not listed gives 11.
    const int iFreqIndex = iRate == 48000 ? 3 : iRate == 44100 ? 4 : iRate == 16000 ? 8 : 11;
    auto drain = [&] {
        while (avcodec_receive_packet(pContext, pPacket) >= 0) {
            // n counts the packet plus the seven header bytes and is spread over header bytes 3 to
            // 5; a 100-byte packet gives 107.
            const int n = pPacket->size + 7;
            std::vector<uint8_t> v = {0xFF, 0xF1, static_cast<uint8_t>((1 << 6) | (iFreqIndex << 2) | (nChannels >> 2)),
                                      static_cast<uint8_t>(((nChannels & 3) << 6) | (n >> 11)),
                                      static_cast<uint8_t>((n >> 3) & 0xFF), static_cast<uint8_t>(((n & 7) << 5) | 0x1F),
                                      0xFC};
            v.insert(v.end(), pPacket->data, pPacket->data + pPacket->size);
            vecOut.push_back(std::move(v));
            av_packet_unref(pPacket);
        }
    };
    for (int f = 0; f < nFrames; ++f) {
        av_frame_make_writable(pFrame);
        for (int c = 0; c < nChannels; ++c) {
            float* p = reinterpret_cast<float*>(pFrame->data[c]);
            for (int s = 0; s < pFrame->nb_samples; ++s) {
                // The sample index runs on across frames, so the tone continues without a phase
                // jump.
                p[s] = 0.3f * std::sin(2.0f * 3.14159f * 1000.0f * static_cast<float>(f * pFrame->nb_samples + s) /
                                       static_cast<float>(iRate));
            }
        }
        pFrame->pts = static_cast<int64_t>(f) * pFrame->nb_samples;
        avcodec_send_frame(pContext, pFrame);
        drain();
    }
    avcodec_send_frame(pContext, nullptr);
    drain();
    av_packet_free(&pPacket);
    av_frame_free(&pFrame);
    avcodec_free_context(&pContext);
    return vecOut;
}

}  // namespace

TEST(AudioDecoder, G711AndAacBecomeInterleaved16BitPcm)
{
    media::CAudioDecoder decoder;
    long long llFrames = 0;
    int iRate = 0;
    int iChannels = 0;
    // Adds the frame count of every call and keeps the rate and channels of the last one.
    const auto fnPcm = [&](const int16_t*, int nFrames, int iR, int iC) {
        llFrames += nFrames;
        iRate = iR;
        iChannels = iC;
    };
    const std::vector<uint8_t> vecUlaw(160, 0xFF);
    // 160 mono bytes give 160 frames. The same bytes read as two channels give 80 more.
    EXPECT_EQ(decoder.Decode(vecUlaw.data(), vecUlaw.size(), media::kAudioG711U, 8000, 1, fnPcm), 0);
    EXPECT_EQ(llFrames, 160);
    EXPECT_EQ(iRate, 8000);
    EXPECT_EQ(decoder.Decode(vecUlaw.data(), vecUlaw.size(), media::kAudioG711A, 8000, 2, fnPcm), 0);
    EXPECT_EQ(llFrames, 160 + 80);
    EXPECT_EQ(iChannels, 2);

    llFrames = 0;
    const auto vecAac = AacFrames(16000, 1, 12);
    ASSERT_FALSE(vecAac.empty());
    for (const auto& v : vecAac) {
        EXPECT_EQ(decoder.Decode(v.data(), v.size(), media::kAudioAac, 16000, 1, fnPcm), 0);
    }
    // At least ten frames' worth of samples out of twelve encoded, leaving room for frames the
    // encoder or decoder hold back.
    EXPECT_GE(llFrames, 1024 * 10);
    EXPECT_EQ(iRate, 16000);

    // Garbage and values out of range are refused without harm.
    std::vector<uint8_t> vecJunk(300);
    for (size_t i = 0; i < vecJunk.size(); ++i) {
        vecJunk[i] = static_cast<uint8_t>(i * 91);
    }
    // Junk AAC fails with some nonzero code, while an unknown codec 9, a rate of 0 and 99 channels
    // each return exactly 1.
    EXPECT_NE(decoder.Decode(vecJunk.data(), vecJunk.size(), media::kAudioAac, 16000, 1, fnPcm), 0);
    EXPECT_EQ(decoder.Decode(vecUlaw.data(), vecUlaw.size(), 9, 8000, 1, fnPcm), 1);
    EXPECT_EQ(decoder.Decode(vecUlaw.data(), vecUlaw.size(), media::kAudioG711U, 0, 1, fnPcm), 1);
    EXPECT_EQ(decoder.Decode(vecUlaw.data(), vecUlaw.size(), media::kAudioG711U, 8000, 99, fnPcm), 1);
}
