// Live streams, sound and the replay source over the wire: frames decode to the configured size, key
// frames come first and on demand, settings and PTZ show in the picture, nobody watching costs nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "MediaCheck.h"
#include "SimFixture.h"
#include "model/Ptz.h"
#include "wire/Messages.h"
#include "wire/RecordCodec.h"
#include "wire/ResultCodes.h"

namespace simtest {
namespace {

using namespace std::chrono_literals;

// Starts hosts with a long idle timeout, configures streams, starts live playback and reads pushed
// video frames, feeding them to a decoder where needed.
class LiveMediaTest : public CSimTest {
protected:
    // The idle timeout of 120000 ms is two minutes.
    camsim::CHostOptions MediaOptions(int iCount = 1, std::vector<std::string> vecModels = {})
    {
        camsim::CHostOptions opt = Options(iCount, std::move(vecModels));
        opt.uIdleMs = 120000;  // the tests send no keep-alives while they watch
        return opt;
    }

    // Reads stream iStream, changes what fnEdit changes and writes it; returns the write's result.
    static int32_t EditStream(CWireClient& c, int32_t iStream, const std::function<void(StreamSettings&)>& fnEdit)
    {
        // Both calls reuse one request, which is switched from read to write. The settings that
        // the write returns are discarded, and only the result code reaches the caller.
        StreamConfigRequest req{};
        req.iOperation = WIRE_OP_READ;
        req.stSettings.iStream = iStream;
        StreamSettings st{};
        const int32_t r = c.Call(wire::MSG_CONFIG_STREAM, req, st);
        if (r != 0) {
            return r;
        }
        fnEdit(st);
        req.iOperation = WIRE_OP_WRITE;
        req.stSettings = st;
        StreamSettings applied{};
        return c.Call(wire::MSG_CONFIG_STREAM, req, applied);
    }

    // Each call also sets the key interval (default 25) and a bitrate of 512. The tests treat
    // resolution code 0 as 320x240 and code 1 as 720x480.
    static int32_t Resolution(CWireClient& c, int32_t iStream, int32_t iResolution, int32_t iKeyInterval = 25)
    {
        return EditStream(c, iStream, [&](StreamSettings& st) {
            st.iResolution = iResolution;
            st.iKeyInterval = iKeyInterval;
            st.iMaxBitrate = 512;
        });
    }

    // The stream number is the only payload, as one encoded 32-bit value; -1 plays the channel's
    // own stream. Failures are recorded, and whatever decoded is returned.
    static wire::StreamStarted LiveStart(CWireClient& c, int32_t iStream = -1)
    {
        std::vector<uint8_t> vecReq, vecAns;
        wire::EncodeI32(iStream, vecReq);
        wire::StreamStarted started;
        EXPECT_EQ(c.Request(wire::MSG_LIVE_START, vecReq, &vecAns), 0);
        EXPECT_EQ(wire::DecodePayload(vecAns.data(), vecAns.size(), started), wire::WIRE_OK);
        return started;
    }

    // False if no video push arrives or if its payload does not parse.
    static bool NextVideo(CWireClient& c, CMediaFrame& f)
    {
        wire::CFrame frame;
        return c.WaitPush(wire::MSG_LIVE_VIDEO_FRAME, frame) && ParseMediaFrame(frame, f);
    }

    // The next frame that decodes into a picture (feeding everything before it to the decoder).
    static bool NextPicture(CWireClient& c, CDecoder& dec, CPictureYuv& pic, CMediaFrame* pFrame = nullptr)
    {
        // Frames that yield no picture still go to the decoder, so that its reference state builds
        // up. After 200 frames without a picture the function gives up.
        for (int i = 0; i < 200; ++i) {
            CMediaFrame f;
            if (!NextVideo(c, f)) {
                return false;
            }
            if (dec.DecodeVideo(f.vecData, pic)) {
                if (pFrame) {
                    *pFrame = std::move(f);
                }
                return true;
            }
        }
        return false;
    }

    // A request with an empty payload; the raw result is returned.
    static int32_t Simple(CWireClient& c, uint16_t uType) { return c.Request(uType, {}); }
};

// Current time in seconds since the epoch, shifted into local time by the zone offset. For
// example, UTC+2 adds 7200. The frame timestamps are compared with this value.
int64_t _local_now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    return int64_t(t) + tmLocal.tm_gmtoff;
}

TEST_F(LiveMediaTest, StartedStreamDeliversKeyFrameFirstAndDecodesToTheConfiguredSize)
{
    struct CCase {
        int32_t iChannel, iStream, iResolution, iWidth, iHeight, iPlayed;
    };
    // Each case gives the login channel, the stream asked for, the resolution code, the expected
    // picture size and the stream that should actually play.
    const CCase aCases[] = {
        {1, -1, 0, 320, 240, 1},  // the channel's own stream (sub) at QVGA
        {0, 2, 1, 720, 480, 2},   // another stream asked for by number, D1
    };
    StartHost(MediaOptions());
    for (const CCase& k : aCases) {
        SCOPED_TRACE("stream " + std::to_string(k.iPlayed));
        CWireClient c;
        ConnectLogin(c, 1, k.iChannel);
        // The resolution is set on the stream that will play, before playback starts.
        ASSERT_EQ(Resolution(c, k.iPlayed, k.iResolution), 0);
        const wire::StreamStarted started = LiveStart(c, k.iStream);
        EXPECT_NE(started.uStreamId, 0u);
        EXPECT_EQ(started.iStream, k.iPlayed);
        CDecoder dec(true);
        int iPictures = 0;
        // Twelve frames are read. The sequence numbers must count up from 0 for this start.
        for (int i = 0; i < 12; ++i) {
            CMediaFrame f;
            ASSERT_TRUE(NextVideo(c, f));
            EXPECT_EQ(f.uStreamId, started.uStreamId);
            EXPECT_EQ(f.stInfo.iFrameType, WIRE_FRAME_VIDEO);
            EXPECT_EQ(f.stInfo.iCodec, WIRE_VIDEO_H264);
            EXPECT_EQ(f.stInfo.iSequence, i);
            EXPECT_EQ(f.stInfo.iWidth, k.iWidth);
            EXPECT_EQ(f.stInfo.iHeight, k.iHeight);
            EXPECT_GE(f.stInfo.iMilliseconds, 0);
            EXPECT_LE(f.stInfo.iMilliseconds, 999);
            // The camera stamps frames with local wall-clock time, and it must be within 5 seconds
            // of the test's own clock.
            EXPECT_LE(std::abs(f.stInfo.iSeconds - _local_now()), 5) << "camera wall clock";
            if (i == 0) {
                EXPECT_EQ(f.stInfo.bySub, WIRE_SUB_KEY_FRAME);
                const std::vector<int> vecNal = NalTypes(f.vecData);
                EXPECT_NE(std::find(vecNal.begin(), vecNal.end(), 7), vecNal.end()) << "SPS in the first frame";
                EXPECT_NE(std::find(vecNal.begin(), vecNal.end(), 5), vecNal.end()) << "IDR slice";
            }
            CPictureYuv pic;
            if (dec.DecodeVideo(f.vecData, pic)) {
                ++iPictures;
                EXPECT_EQ(pic.iWidth, k.iWidth);
                EXPECT_EQ(pic.iHeight, k.iHeight);
                // The last frame is written out only when the frame directory variable is set.
                if (i == 11) {
                    DumpPicture(pic, "live-" + std::to_string(k.iWidth));
                }
            }
        }
        // Ten of the twelve frames must decode, which leaves room for decoder latency at the
        // start.
        EXPECT_GE(iPictures, 10);
        EXPECT_EQ(dec.Errors(), 0);
        EXPECT_EQ(Simple(c, wire::MSG_LIVE_STOP), 0);
    }
}

TEST_F(LiveMediaTest, ForceKeyFrameBringsAKeyFrameWithinAFewFrames)
{
    StartHost(MediaOptions());
    CWireClient c;
    ConnectLogin(c, 1, 1);
    // With no live stream running, there is nothing to send a key frame on.
    EXPECT_EQ(Simple(c, wire::MSG_FORCE_KEY_FRAME), wire::RESULT_NOT_FOUND) << "no stream yet";
    // Key frames come by themselves only every 255 frames, so any key frame after the first must
    // be the forced one.
    ASSERT_EQ(Resolution(c, 1, 0, 255), 0);  // key frames only every 255 frames by themselves
    LiveStart(c);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5; ++i) {
            CMediaFrame f;
            ASSERT_TRUE(NextVideo(c, f));
            // In round 0, only the opening frame is a key frame. In round 1, the five frames after
            // the forced key frame must all be plain frames.
            EXPECT_EQ(f.stInfo.bySub == WIRE_SUB_KEY_FRAME, round == 0 && i == 0) << "frame " << i;
        }
        ASSERT_EQ(Simple(c, wire::MSG_FORCE_KEY_FRAME), 0);
        // Dropping the pushes queued before the answer makes the count below start from the
        // request.
        c.DropPushesBeforeLastAnswer();
        int iUntilKey = -1;
        // The key frame must arrive within six frames; the loop ends at the first one.
        for (int i = 0; i < 6 && iUntilKey < 0; ++i) {
            CMediaFrame f;
            ASSERT_TRUE(NextVideo(c, f));
            if (f.stInfo.bySub == WIRE_SUB_KEY_FRAME) {
                iUntilKey = i;
                const std::vector<int> vecNal = NalTypes(f.vecData);
                EXPECT_NE(std::find(vecNal.begin(), vecNal.end(), 7), vecNal.end());
            }
        }
        EXPECT_GE(iUntilKey, 0) << "no key frame within 6 frames of the request";
    }
}

TEST_F(LiveMediaTest, ResolutionChangeShowsInTheDecodedSize)
{
    StartHost(MediaOptions());
    CWireClient c;
    ConnectLogin(c, 1, 1);
    ASSERT_EQ(Resolution(c, 1, 0), 0);
    LiveStart(c);
    CDecoder dec(true);
    CPictureYuv pic;
    ASSERT_TRUE(NextPicture(c, dec, pic));
    EXPECT_EQ(pic.iWidth, 320);
    // The resolution is changed while frames are flowing. The decoder must follow the new size
    // within 30 pictures and without errors.
    ASSERT_EQ(Resolution(c, 1, 1), 0);  // D1
    c.DropPushesBeforeLastAnswer();
    bool bChanged = false;
    for (int i = 0; i < 30 && !bChanged; ++i) {
        CMediaFrame f;
        ASSERT_TRUE(NextPicture(c, dec, pic, &f));
        if (pic.iWidth == 720) {
            bChanged = true;
            EXPECT_EQ(pic.iHeight, 480);
            EXPECT_EQ(f.stInfo.iWidth, 720);
            EXPECT_EQ(f.stInfo.iHeight, 480);
        }
    }
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(dec.Errors(), 0);
}

TEST_F(LiveMediaTest, OnlyWatchedStreamsAreEncodedAndViewersShareOneEncoder)
{
    StartHost(MediaOptions());
    // A handle on the camera lets the test read its media counters directly.
    auto cam = Host().Camera(1);
    CWireClient a, b;
    ConnectLogin(a, 1, 1);
    ConnectLogin(b, 1, 1);
    ASSERT_EQ(Resolution(a, 1, 0), 0);
    // The stream is configured but not watched, so after 200 ms nothing may have been drawn.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(cam->MediaStats().uRenders, 0u) << "nothing drawn while nobody watches";

    LiveStart(a);
    CMediaFrame f;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(NextVideo(a, f));
    }
    // A second viewer of the same stream joins the running encoder and starts with a key frame.
    LiveStart(b);
    // Viewer b gets its own sequence starting at 0 with a key frame, although a's encoder has been
    // running for ten frames.
    ASSERT_TRUE(NextVideo(b, f));
    EXPECT_EQ(f.stInfo.bySub, WIRE_SUB_KEY_FRAME);
    EXPECT_EQ(f.stInfo.iSequence, 0);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(NextVideo(a, f));
        ASSERT_TRUE(NextVideo(b, f));
    }
    camsim::CMediaStats st = cam->MediaStats();
    EXPECT_EQ(st.nViewers, 2u);
    EXPECT_EQ(st.nEncoders, 1u);
    // Only stream 1 is being watched, so streams 0 and 2 encode nothing. Viewer a has read 20
    // frames, so at least 20 were encoded, and 40 bounds the count.
    EXPECT_EQ(st.auEncoded[0], 0u);
    EXPECT_EQ(st.auEncoded[2], 0u);
    EXPECT_GE(st.auEncoded[1], 20u);
    EXPECT_LE(st.auEncoded[1], 40u) << "one encoding serves both viewers";
    // Each encoded frame is drawn once, with a slack of two.
    EXPECT_LE(st.uRenders, st.auEncoded[1] + 2) << "one picture per frame";

    EXPECT_EQ(Simple(a, wire::MSG_LIVE_STOP), 0);
    EXPECT_EQ(Simple(b, wire::MSG_LIVE_STOP), 0);
    // Once both viewers stop, the encoder goes away. Afterwards the render counter must stay the
    // same over 300 ms.
    ASSERT_TRUE(WaitFor([&] { return cam->MediaStats().nEncoders == 0; }));
    const uint64_t uRenders = cam->MediaStats().uRenders;
    std::this_thread::sleep_for(300ms);
    st = cam->MediaStats();
    EXPECT_EQ(st.uRenders, uRenders) << "drawing stops with the last viewer";
    EXPECT_EQ(st.nViewers, 0u);
}

TEST_F(LiveMediaTest, PanAndPresetMoveThePicture)
{
    StartHost(MediaOptions());
    ASSERT_EQ(Host().Camera(1)->SetField("tracking", "0"), 0);  // a tracking camera follows the lecturer
    CWireClient c;
    ConnectLogin(c, 1, 1);
    ASSERT_EQ(Resolution(c, 1, 0), 0);
    auto preset = [&](int32_t iCommand, int32_t iNumber) {
        return c.Request(wire::MSG_PTZ_PRESET, wire::EncodeRecord(PtzPresetRequest{iCommand, iNumber, {}, 0}));
    };
    auto ptz = [&](int32_t iCommand, uint8_t byStop) {
        return c.Request(wire::MSG_PTZ_CONTROL, wire::EncodeRecord(PtzControlRequest{iCommand, 60, byStop, {}, 0}));
    };
    // Preset 1 stores the starting view, so the test can return to it after the pan.
    ASSERT_EQ(preset(WIRE_PRESET_SET, 1), 0);
    LiveStart(c);
    CDecoder dec(true);
    // Skip the first frames (the start of the stream is coarser), then two frames a moment apart.
    CPictureYuv a, a2, b, back;
    // After eight pictures to settle, five more are read. The difference between a and a2 measures
    // change without any movement.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(NextPicture(c, dec, a));
    }
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(NextPicture(c, dec, a2));
    }
    // Command PTZ_RIGHT at speed 60 for 400 ms, then command 0 with the stop flag.
    ASSERT_EQ(ptz(camsim::PTZ_RIGHT, 0), 0);
    std::this_thread::sleep_for(400ms);
    ASSERT_EQ(ptz(0, 1), 0);
    c.DropPushesBeforeLastAnswer();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(NextPicture(c, dec, b));
    }
    ASSERT_EQ(preset(WIRE_PRESET_CALL, 1), 0);
    c.DropPushesBeforeLastAnswer();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(NextPicture(c, dec, back));
    }
    DumpPicture(a, "ptz-before");
    DumpPicture(b, "ptz-moved");
    const double dStill = MeanLumaDiff(a, a2);
    const double dMoved = MeanLumaDiff(a, b);
    const double dBack = MeanLumaDiff(a, back);
    // The moved picture must differ well beyond the still noise; for example, a still difference
    // of 2 needs more than 11. The picture after the preset call must be closer to the start than
    // half of that.
    EXPECT_GT(dMoved, 3 * dStill + 5) << "still " << dStill << ", moved " << dMoved;
    EXPECT_LT(dBack, dMoved / 2) << "the preset brings the view back";
}

TEST_F(LiveMediaTest, DualHeadModelShowsItsSecondHeadOnTheThirdStream)
{
    // Tracking is off so that only the PTZ commands move either head. The sub stream runs at code
    // 0 and the third stream at code 1.
    StartHost(MediaOptions(1, {"QRM"}));
    ASSERT_EQ(Host().Camera(1)->SetField("tracking", "0"), 0);
    CWireClient sub, third;
    ConnectLogin(sub, 1, 1);
    ConnectLogin(third, 1, 2);
    ASSERT_EQ(Resolution(sub, 1, 0), 0);
    ASSERT_EQ(Resolution(third, 2, 1), 0);
    LiveStart(sub);
    LiveStart(third);
    CDecoder decSub(true), decThird(true);
    CPictureYuv sub0, sub1, third0, third1;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(NextPicture(sub, decSub, sub0));
        ASSERT_TRUE(NextPicture(third, decThird, third0));
    }
    // Lens 2 is the second head: it pans, the first head stays.
    auto ptz = [&](uint8_t byStop) {
        // The last field selects lens 2; the command moves left at speed 60, and the stop flag is
        // passed in.
        return third.Request(wire::MSG_PTZ_CONTROL,
                             wire::EncodeRecord(PtzControlRequest{camsim::PTZ_LEFT, 60, byStop, {}, 2}));
    };
    ASSERT_EQ(ptz(0), 0);
    std::this_thread::sleep_for(400ms);
    ASSERT_EQ(ptz(1), 0);
    third.DropPushesBeforeLastAnswer();
    sub.DropPushesBeforeLastAnswer();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(NextPicture(sub, decSub, sub1));
        ASSERT_TRUE(NextPicture(third, decThird, third1));
    }
    const double dSub = MeanLumaDiff(sub0, sub1), dThird = MeanLumaDiff(third0, third1);
    // Only the third stream's picture may change much.
    EXPECT_GT(dThird, 3 * dSub + 5) << "sub " << dSub << ", third " << dThird;
}

TEST_F(LiveMediaTest, OverlayIsDrawnIntoTheSendersStream)
{
    StartHost(MediaOptions());
    CWireClient c;
    ConnectLogin(c, 1, 1);
    ASSERT_EQ(Resolution(c, 1, 0), 0);
    LiveStart(c);
    CDecoder dec(true);
    CPictureYuv before, after;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(NextPicture(c, dec, before));
    }
    // A shield rectangle (red) 6 pixels wide from (40, 40) to (280, 200) in stream pixels.
    wire::OsdSet osd;
    // The value array holds left x, right x, top y and bottom y, which gives the rectangle in the
    // comment above. Colour 0 is the red one.
    EtcOsdEntry e{};
    e.byShow = 1;
    e.byShape = WIRE_OSD_SHAPE_RECT;
    e.byColour = 0;
    e.byLineWidth = 6;
    e.awValue[0] = 40;
    e.awValue[1] = 280;
    e.awValue[2] = 40;
    e.awValue[3] = 200;
    osd.vecEntries.push_back(e);
    ASSERT_EQ(c.Send(wire::MSG_OSD_SET, osd), 0);
    // Only pictures from after the overlay was set should count.
    c.DropPushesBeforeLastAnswer();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(NextPicture(c, dec, after));
    }
    DumpPicture(after, "overlay");
    // Red has a high V; the left edge of the rectangle is red after, not before.
    int iRedBefore = 0, iRedAfter = 0;
    // Twelve samples down the left edge at x 43, which lies inside the 6-pixel line starting at x
    // 40. At least ten of them must read red afterwards, and none before.
    for (int y = 60; y < 180; y += 10) {
        iRedBefore += before.V(43, y) > 180 ? 1 : 0;
        iRedAfter += after.V(43, y) > 180 ? 1 : 0;
    }
    EXPECT_EQ(iRedBefore, 0);
    EXPECT_GE(iRedAfter, 10);
    // The inside stays the scene.
    EXPECT_LT(std::abs(int(after.Y(160, 120)) - int(before.Y(160, 120))), 60);
}

TEST_F(LiveMediaTest, SoundFlowsBetweenStartAndStopAsTheAudioSettingsSay)
{
    struct CCase {
        int32_t iEncoding, iRateCode, iChannels, iCodec, iRate;
    };
    // Each case gives the encoding and rate codes sent, the channel count, and the codec and
    // sample rate expected in the frames. Encoding 1 is AAC and keeps the channel count; the G.711
    // encodings are always mono.
    const CCase aCases[] = {
        {1, 2, 1, WIRE_AUDIO_AAC, 16000},
        {1, 6, 2, WIRE_AUDIO_AAC, 48000},
        {2, 2, 1, WIRE_AUDIO_G711A, 8000},
        {3, 1, 1, WIRE_AUDIO_G711U, 8000},
    };
    StartHost(MediaOptions());
    for (const CCase& k : aCases) {
        SCOPED_TRACE("encoding " + std::to_string(k.iEncoding) + " rate code " + std::to_string(k.iRateCode));
        CWireClient c;
        ConnectLogin(c, 1, 1);
        ASSERT_EQ(Resolution(c, 1, 0), 0);
        // Sound can only start on top of a live stream.
        EXPECT_EQ(Simple(c, wire::MSG_AUDIO_START), wire::RESULT_NOT_FOUND) << "no live stream";
        AudioSettings as{};
        as.iOperation = WIRE_OP_WRITE;
        as.iChannels = k.iChannels;
        as.iEncoding = k.iEncoding;
        as.iSampleRate = k.iRateCode;
        as.iBitrate = 4;
        as.iInput = 1;
        as.iVolume = 80;
        AudioSettings applied{};
        ASSERT_EQ(c.Call(wire::MSG_CONFIG_AUDIO, as, applied), 0);
        const wire::StreamStarted started = LiveStart(c);
        ASSERT_EQ(Simple(c, wire::MSG_AUDIO_START), 0);
        const int iChannels = k.iEncoding == 1 ? k.iChannels : 1;
        // The decoder maps encoding 1 to AAC, 2 to A-law and any other code to µ-law.
        CDecoder dec(false, k.iEncoding, k.iRate, iChannels);
        std::vector<float> vecSamples;
        int iSeq = -1;
        // 1.3 s of sound holds the chime's notes.
        while (vecSamples.size() < size_t(k.iRate * iChannels * 13 / 10)) {
            wire::CFrame frame;
            ASSERT_TRUE(c.WaitPush(wire::MSG_LIVE_AUDIO_FRAME, frame));
            CMediaFrame f;
            ASSERT_TRUE(ParseMediaFrame(frame, f));
            EXPECT_EQ(f.uStreamId, started.uStreamId);
            EXPECT_EQ(f.stInfo.iFrameType, WIRE_FRAME_AUDIO);
            EXPECT_EQ(f.stInfo.iCodec, k.iCodec);
            EXPECT_EQ(f.stInfo.iSampleRate, k.iRate);
            EXPECT_EQ(f.stInfo.iChannels, iChannels);
            // Audio sequence numbers run without gaps, starting at 0.
            EXPECT_EQ(f.stInfo.iSequence, iSeq + 1);
            iSeq = f.stInfo.iSequence;
            if (k.iCodec == WIRE_AUDIO_AAC) {
                ASSERT_GE(f.vecData.size(), 7u);
                // An ADTS header starts with twelve set sync bits and layer bits of zero. The mask
                // ignores the ID bit and the protection bit.
                EXPECT_EQ(f.vecData[0], 0xFF) << "ADTS sync";
                EXPECT_EQ(f.vecData[1] & 0xF6, 0xF0);
            }
            int iRate = 0, iCh = 0;
            dec.DecodeAudio(f.vecData, vecSamples, iRate, iCh);
        }
        EXPECT_EQ(dec.Errors(), 0);
        double dPeak = 0;
        for (float s : vecSamples) {
            dPeak = std::max(dPeak, double(std::abs(s)));
        }
        // The peak is measured against full scale 1.0.
        EXPECT_GT(dPeak, 0.2) << "the chime is audible";
        ASSERT_EQ(Simple(c, wire::MSG_AUDIO_STOP), 0);
        c.DropPushesBeforeLastAnswer();
        wire::CFrame frame;
        // After the stop, no sound may arrive for 400 ms, but video must keep arriving within 2000
        // ms.
        EXPECT_FALSE(c.WaitPush(wire::MSG_LIVE_AUDIO_FRAME, frame, 400)) << "sound after the stop";
        EXPECT_TRUE(c.WaitPush(wire::MSG_LIVE_VIDEO_FRAME, frame, 2000)) << "the picture goes on";
    }
}

TEST_F(LiveMediaTest, ReplayLoopsTheClipsAccessUnits)
{
    std::vector<std::vector<uint8_t>> vecUnits;
    std::vector<bool> vecKey;
    // The clip is removed right after the host starts, so the frames checked below come from what
    // the host read at start.
    const std::string strClip = m_strDir + "-clip.h264";
    ASSERT_TRUE(WriteTestClip(strClip, 160, 96, 12, 6, vecUnits, vecKey));
    ASSERT_EQ(vecUnits.size(), 12u);
    camsim::CHostOptions opt = MediaOptions();
    opt.strReplay = strClip;
    opt.dReplayFps = 50;
    StartHost(opt);
    std::remove(strClip.c_str());
    CWireClient c;
    ConnectLogin(c, 1, 1);
    LiveStart(c);
    CDecoder dec(true);
    int iIndex = -1;
    for (int i = 0; i < 30; ++i) {
        CMediaFrame f;
        ASSERT_TRUE(NextVideo(c, f));
        EXPECT_EQ(f.stInfo.iWidth, 160);
        EXPECT_EQ(f.stInfo.iHeight, 96);
        if (i == 0) {
            EXPECT_EQ(f.stInfo.bySub, WIRE_SUB_KEY_FRAME);
            // Playback may join the loop at any unit, so the first frame is located by its
            // content. A frame that matches no unit gives index 12, which fails the check.
            iIndex = static_cast<int>(std::find(vecUnits.begin(), vecUnits.end(), f.vecData) - vecUnits.begin());
            ASSERT_LT(iIndex, 12) << "the first frame is one of the clip's units";
        } else {
            // Every later frame must be the next unit, wrapping around after the twelfth.
            iIndex = (iIndex + 1) % 12;
            EXPECT_EQ(f.vecData, vecUnits[static_cast<size_t>(iIndex)]) << "frame " << i;
        }
        EXPECT_EQ(f.stInfo.bySub == WIRE_SUB_KEY_FRAME, vecKey[static_cast<size_t>(iIndex)]);
        CPictureYuv pic;
        if (dec.DecodeVideo(f.vecData, pic)) {
            EXPECT_EQ(pic.iWidth, 160);
        }
    }
    EXPECT_EQ(dec.Errors(), 0);
    // A replay sends the clip's units as they are, so the encoder counter stays at zero.
    EXPECT_EQ(Host().Camera(1)->MediaStats().auEncoded[1], 0u) << "a replay encodes nothing";
}

}  // namespace
}  // namespace simtest
