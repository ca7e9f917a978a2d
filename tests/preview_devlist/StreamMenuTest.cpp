// The stream menu of a right-click: how many items (the camera's stream count clamped to 2..4),
// their texts (the capability's stream name, else the tracking role's label, else the default name,
// in English or Chinese), their check marks (the streams that play), where the menu opens, and the
// focus that follows it; and the debug block sent when a QRM camera's stream opens.
#include "DevListFixture.h"

#include "skin/SkinPaths.h"

#include <cstring>

namespace {

// Each case scripts one camera (the stream names of its capability document, its type code and the
// language) and lists the menu texts a right-click on its row must show, in order.
struct SMenuCase {
    const char* pszName;
    std::vector<std::string> vecStreamNames;   // the capability's streams
    int iTypeCode;                             // camera type (0: the type query fails)
    int iLanguage;
    std::vector<std::string> vecItems;
};

constexpr int kNoTracking = 999;   // a type code the model table does not know: role 0
constexpr int kLecturer = 28;
constexpr int kStudent = 24;
constexpr int kOtherRole = 25;     // role 3
constexpr int kQrx = 41;

// Worked counts: one stream still gives two items, "Main Stream" and "Sub Stream"; five or six
// streams give four; an empty name falls back to the role's label or the default, while a
// non-empty one replaces only the item at its own position.
const SMenuCase kMenuCases[] = {
    {"OneStreamStillTwoItems", {""}, kNoTracking, kLanguageEnglish, {"Main Stream", "Sub Stream"}},
    {"SixStreamsFourItems", {"", "", "", "", "", ""}, kLecturer, kLanguageChinese,
     {"教师-特写(ch1)", "教师-全景(ch2)", "教师-特写(ch3)", "教师-全景(ch4)"}},
    {"CapabilityNameReplacesOnlyItsItem", {"", "Wide", ""}, kStudent, kLanguageEnglish,
     {"Student-close-up", "Wide", "Student-close-up"}},
    {"CapabilityNamesOverDefaults", {"Close", "Room"}, kNoTracking, kLanguageChinese, {"Close", "Room"}},
    {"LecturerEnglish", {"", ""}, kLecturer, kLanguageEnglish, {"Teacher-close-up", "Teacher-panorama"}},
    {"StudentChinese", {"", ""}, kStudent, kLanguageChinese, {"学生-特写(ch1)", "学生-全景(ch2)"}},
    {"QrxEnglish", {"", "", "", ""}, kQrx, kLanguageEnglish, {"close-up", "panorama", "close-up", "panorama"}},
    {"QrxChinese", {"", "", "", ""}, kQrx, kLanguageChinese, {"特写(ch1)", "全景(ch2)", "特写(ch3)", "全景(ch4)"}},
    {"OtherRoleUsesTheDefaults", {"", "", ""}, kOtherRole, kLanguageChinese, {"主码流", "辅码流", "码流3"}},
    {"NoTypeUsesTheDefaults", {"", "", "", ""}, 0, kLanguageEnglish, {"Main Stream", "Sub Stream", "Stream 3", "Stream 4"}},
    {"ChineseDefaults", {"", "", "", "", ""}, kNoTracking, kLanguageChinese, {"主码流", "辅码流", "码流3", "码流4"}},
};

// SetLanguage changes a setting that outlives the test, so English is put back before the
// fixture's own teardown and a case's language does not carry into the next test.
class StreamMenuLabels : public DevListFixture, public ::testing::WithParamInterface<SMenuCase> {
protected:
    void TearDown() override
    {
        SetLanguage(kLanguageEnglish);
        DevListFixture::TearDown();
    }
};

TEST_P(StreamMenuLabels, ItemsCountsAndTexts)
{
    const SMenuCase& c = GetParam();
    SetLanguage(c.iLanguage);
    // ScriptCamera must come before NewCamera: only cameras that log in after it get the scripted
    // document and type.
    ScriptCamera(c.vecStreamNames, c.iTypeCode);
    STestCamera& cam = NewCamera();
    // Logged in before the right-click, so the menu is built from the scripted document and type.
    ASSERT_EQ(cam.Session(STREAM_1)->LoginSdk(500), 0);
    GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&cam.info));

    // No other camera is announced, so the new camera's row is the last and only one.
    ASSERT_EQ(RightUp(Rows().GetItemCount() - 1), CDlgMainPreviewDeviceList::kClickOk);
    const auto& vecMenu = List().GetStreamMenu();
    ASSERT_EQ(vecMenu.size(), c.vecItems.size());
    EXPECT_EQ(List().GetStreamMenuCount(), static_cast<int>(c.vecItems.size()));
    for (size_t i = 0; i < vecMenu.size(); ++i) {
        EXPECT_EQ(vecMenu[i].strText.toStdString(), c.vecItems[i]) << "item " << i;
        // Command ids run from 10 in item order, so item i posts 10 + i; no stream plays, so
        // nothing is checked.
        EXPECT_EQ(vecMenu[i].nID, 10u + i);
        EXPECT_FALSE(vecMenu[i].bChecked);
    }
}

// Each instance is named by its case's pszName, so the names must be distinct and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(Table, StreamMenuLabels, ::testing::ValuesIn(kMenuCases),
                         [](const auto& tp) { return std::string(tp.param.pszName); });

using StreamMenu = DevListFixture;

TEST_F(StreamMenu, ChecksPlacementFocusAndRebuild)
{
    ScriptCamera({"", "", "", ""}, kNoTracking);
    STestCamera& cam = NewCamera();
    GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&cam.info));
    const int iRow = Rows().GetItemCount() - 1;
    ASSERT_EQ(DoubleClick(iRow), CDlgMainPreviewDeviceList::kClickOk);
    // _pull_stream counts from 1, so 3 opens the third stream, menu item 2; the double-click
    // already opened stream 1.
    ASSERT_EQ(List()._pull_stream(3), CDlgMainPreviewDeviceList::kPullOpened);
    const int iMainCell = CellOf(cam.Session(STREAM_1));
    ASSERT_GE(iMainCell, 0);
    // The focus is first put elsewhere, so the check below proves that the right-click itself
    // moves it to the main stream's cell.
    Grid().SetWindowFocus(3, true);

    CNoteRecorder focus({UPDATE_FOCUS_WND});
    // Example: the click at (15, 40) in the list's coordinates should open the menu at the
    // window's top-left plus (15, 64).
    ASSERT_EQ(RightUp(iRow, QPoint(15, 40)), CDlgMainPreviewDeviceList::kClickOk);
    std::vector<bool> vecChecks;
    for (const SStreamMenuItem& item : List().GetStreamMenu())
        vecChecks.push_back(item.bChecked);
    // Streams 1 and 3 play, so items 0 and 2 are checked.
    EXPECT_EQ(vecChecks, (std::vector<bool>{true, false, true, false}));
    // Below the click by 24 pixels, in screen coordinates.
    EXPECT_EQ(List().m_ptMenu, List().GetWindowRect().topLeft() + QPoint(15, 64));
    ASSERT_EQ(focus.Of(UPDATE_FOCUS_WND).size(), 1u);
    EXPECT_EQ(focus.Of(UPDATE_FOCUS_WND).front().param, cam.info.lAppCamID);
    EXPECT_EQ(Grid().GetFocusIndex(), iMainCell);

    // The next right-click builds the menu anew, for that camera.
    ScriptCamera({""}, kNoTracking);
    // A one-stream camera gets a menu rebuilt with two items, none checked because it plays
    // nothing; m_iMenusShown reaches 2 because each right-click opened a menu.
    STestCamera& small = NewCamera();
    GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&small.info));
    ASSERT_EQ(RightUp(Rows().GetItemCount() - 1), CDlgMainPreviewDeviceList::kClickOk);
    ASSERT_EQ(List().GetStreamMenuCount(), 2);
    EXPECT_FALSE(List().GetStreamMenu()[0].bChecked);
    EXPECT_EQ(List().m_iMenusShown, 2);
}

TEST_F(StreamMenu, RefusedWithoutACameraOrStreamInformation)
{
    EXPECT_EQ(RightUp(-1), CDlgMainPreviewDeviceList::kClickIgnored);
    EXPECT_EQ(RightUp(0), CDlgMainPreviewDeviceList::kClickNoCamera) << "no rows yet";
    // A camera whose capability cannot be read offers no menu.
    m_lib.SetResult("SDK_GetDeviceCapability", 0);
    STestCamera& cam = NewCamera();
    GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&cam.info));
    EXPECT_EQ(RightUp(0), CDlgMainPreviewDeviceList::kClickNoStreamInfo);
    EXPECT_EQ(List().m_iMenusShown, 0);
    EXPECT_EQ(List().GetSelectedCamera(), &cam.info) << "the camera is selected all the same";
}

// ---- the QRM debug block ----

TEST(QrmDebugBlock, BytesPerStream)
{
    // Each case pairs a stream number with its full expected block; streams 1 and 3 expect the
    // same bytes.
    const struct {
        int iStream;
        unsigned char aby[kQrmDebugBlockSize];
    } cases[] = {
        {1, {1, 1, 1, 1, 0x80, 0x02, 0x68, 0x01, 24, 0, 0, 0}},
        {2, {1, 3, 1, 1, 4, 0, 4, 0, 0, 0, 0, 0}},
        {3, {1, 1, 1, 1, 0x80, 0x02, 0x68, 0x01, 24, 0, 0, 0}},
        {4, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        unsigned char aby[kQrmDebugBlockSize];
        // The 0xEE fill makes any byte that BuildQrmDebugBlock leaves unwritten show up as a
        // mismatch, so every byte of the block must be written.
        std::memset(aby, 0xEE, sizeof(aby));
        BuildQrmDebugBlock(c.iStream, aby);
        EXPECT_EQ(std::memcmp(aby, c.aby, sizeof(aby)), 0) << "stream " << c.iStream;
    }
}

// Copies the 12 bytes behind each N__MAINPREVIEW__DEBUG_QRM.
class CQrmRecorder : public INotifySink {
public:
    CQrmRecorder() { GetNotifyManager()->AddNotify(N__MAINPREVIEW__DEBUG_QRM, this); }
    ~CQrmRecorder() override { GetNotifyManager()->RemoveNotify(N__MAINPREVIEW__DEBUG_QRM, this); }
    void NotifySink(int, NotifyParam param) override
    {
        // The block is copied during the notification, so the test keeps no pointer into the
        // sender's memory.
        const auto* p = reinterpret_cast<const unsigned char*>(param);
        m_vecBlocks.emplace_back(p, p + kQrmDebugBlockSize);
    }
    std::vector<std::vector<unsigned char>> m_vecBlocks;
};

TEST_F(StreamMenu, QrmCameraAnnouncesEachOpenedStream)
{
    Announce(0);
    // The left click selects camera 0, which _pull_stream needs; without it the call returns
    // kPullNoMember.
    ASSERT_EQ(LeftUp(0), CDlgMainPreviewDeviceList::kClickOk);
    CQrmRecorder qrm;
    // The sub type must be QRM before the stream opens, since it is read when the stream opens.
    m_pPreview->m_iSubType = SUB_TYPE_QRM;
    ASSERT_EQ(List()._pull_stream(2), CDlgMainPreviewDeviceList::kPullOpened);
    ASSERT_EQ(qrm.m_vecBlocks.size(), 1u);
    unsigned char abyExpected[kQrmDebugBlockSize];
    BuildQrmDebugBlock(2, abyExpected);
    EXPECT_EQ(qrm.m_vecBlocks[0], std::vector<unsigned char>(abyExpected, abyExpected + kQrmDebugBlockSize));
    // Stopping announces nothing; another tracking sub type neither.
    ASSERT_EQ(List()._pull_stream(2), CDlgMainPreviewDeviceList::kPullStopped);
    // Any sub type other than SUB_TYPE_QRM opens streams without sending a block, so the count
    // stays at 1.
    m_pPreview->m_iSubType = 41;
    ASSERT_EQ(List()._pull_stream(1), CDlgMainPreviewDeviceList::kPullOpened);
    EXPECT_EQ(qrm.m_vecBlocks.size(), 1u);
}

}  // namespace
