// CameraList.dat and NewCameraId.dat: reading, id checks, atomic replacement, the counter file.
#include "RegistryTestSupport.h"

#include "registry/model/CameraListFile.h"
#include "registry/model/ManagedCameras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

namespace {

// The real files, with one chosen step failing.
class CFailingOps : public ICameraFileOps {
public:
    int m_iFailWrite = 0;   // the k-th Write fails (1-based); 0 none
    bool m_bFailSync = false;
    bool m_bFailRename = false;
    bool m_bFailOpen = false;
    // Counts every Write call this object sees and is never reset, so each case below builds a
    // fresh CFailingOps to start the count again.
    int m_iWrites = 0;

    // Each operation that is not chosen to fail goes to a newly built DefaultCameraFileOps, so the
    // files in the temporary folder really change.
    int ReadAll(const std::string& p, std::string& b) override { return DefaultCameraFileOps().ReadAll(p, b); }
    int Touch(const std::string& p) override { return DefaultCameraFileOps().Touch(p); }
    int OpenForWrite(const std::string& p) override
    {
        return m_bFailOpen ? -1 : DefaultCameraFileOps().OpenForWrite(p);
    }
    bool Write(int h, const void* d, size_t n) override
    {
        // The pre-increment makes the count 1-based. With m_iFailWrite at 2, the first Write goes
        // through whole and the second fails. With 0 nothing ever fails, since the count starts at
        // 1.
        if (++m_iWrites == m_iFailWrite) {
            // Half of it reaches the disk, as a full disk would leave it.
            DefaultCameraFileOps().Write(h, d, n / 2);
            return false;
        }
        return DefaultCameraFileOps().Write(h, d, n);
    }
    // Sync and Rename short-circuit: when the flag is set, the real call is never made.
    bool Sync(int h) override { return !m_bFailSync && DefaultCameraFileOps().Sync(h); }
    bool Close(int h) override { return DefaultCameraFileOps().Close(h); }
    bool Rename(const std::string& a, const std::string& b) override
    {
        return !m_bFailRename && DefaultCameraFileOps().Rename(a, b);
    }
    void Remove(const std::string& p) override { DefaultCameraFileOps().Remove(p); }
};

// Each test gets its own CTempFolder, so list and counter files never carry over from one test to
// the next.
class CameraListFileTest : public ::testing::Test {
protected:
    std::string ListPath() const { return m_dir.File("CameraList.dat"); }

    // Joins the raw bytes of each record from RecordBytes and adds strTail, so a test can plant a
    // partial trailing record. The file is overwritten, not appended to.
    void WriteRecords(const std::vector<CameraInfo>& vecRecords, const std::string& strTail = {})
    {
        std::string bytes;
        for (const CameraInfo& r : vecRecords)
            bytes += RecordBytes(r);
        WriteBytes(ListPath(), bytes + strTail);
    }

    // Loads through a new CCameraListFile on every call, so it sees only what is on disk. It
    // expects LoadCameraListFile to return 0 and gives back the ids in file order. The counter and
    // the renumbered count come back through the optional pointers.
    std::vector<int> LoadIds(int* piCounter = nullptr, int* piRenumbered = nullptr)
    {
        CCameraListFile file(m_dir.Path());
        SLoadedCameraList loaded;
        EXPECT_EQ(LoadCameraListFile(file, kAppCamIdCounterStart, loaded), 0);
        std::vector<int> vecIds;
        for (const CameraInfo& r : loaded.m_vecRecords)
            vecIds.push_back(r.lAppCamID);
        if (piCounter)
            *piCounter = loaded.m_iCounter;
        if (piRenumbered)
            *piRenumbered = loaded.m_iRenumbered;
        return vecIds;
    }

    CTempFolder m_dir;
};

TEST_F(CameraListFileTest, MissingOrEmptyFileLoadsNothingAndTheNextCameraGets1002)
{
    // A missing file and a zero-length file must behave alike, and LoadCameraList creates the
    // missing one. The counter starts at 1001, so the first id handed out is 1002.
    for (bool bCreate : {false, true}) {
        std::filesystem::remove(ListPath());
        if (bCreate)
            WriteBytes(ListPath(), "");
        CCameraListFile file(m_dir.Path());
        CManagedCameras cameras;
        std::vector<int> vecLoaded;
        EXPECT_EQ(cameras.LoadCameraList(file, vecLoaded), 0);
        EXPECT_TRUE(vecLoaded.empty());
        EXPECT_TRUE(std::filesystem::exists(ListPath())) << "created when missing";
        EXPECT_EQ(cameras.GetCounter(), 1001);
        EXPECT_EQ(cameras.NextAppCamId(), 1002);
    }
}

TEST_F(CameraListFileTest, OnlyWholeRecordsAreLoaded)
{
    // Shorter than one record.
    WriteBytes(ListPath(), std::string(100, 'x'));
    // 100 bytes is less than one 464-byte record, so no record is read.
    EXPECT_TRUE(LoadIds().empty());
    // Two records and a tail.
    WriteRecords({MakeRecord(1002, "127.0.0.2"), MakeRecord(1003, "127.0.0.3")}, std::string(463, '\x7f'));
    EXPECT_EQ(LoadIds(), (std::vector<int>{1002, 1003}));
}

TEST_F(CameraListFileTest, LoadedIdsRaiseTheCounterAndTheLinkBytesAreIgnored)
{
    CameraInfo a = MakeRecord(1005, "127.0.0.5");
    CameraInfo b = MakeRecord(1003, "127.0.0.3");
    // dwDeviceLink is set to all ones to show that loading leaves it 0. Loaded cameras start
    // NOT_CONNECTED, and the counter follows the largest id, 1005, so the next id is 1006.
    b.dwDeviceLink = 0xFFFFFFFF;
    WriteRecords({a, b});
    CCameraListFile file(m_dir.Path());
    CManagedCameras cameras;
    std::vector<int> vecLoaded;
    ASSERT_EQ(cameras.LoadCameraList(file, vecLoaded), 0);
    EXPECT_EQ(vecLoaded, (std::vector<int>{1005, 1003}));
    EXPECT_EQ(cameras.FindCamera(1003)->dwDeviceLink, 0u);
    EXPECT_EQ(CameraText(cameras.FindCamera(1003)->szIp), "127.0.0.3");
    EXPECT_EQ(cameras.GetStatus(1003), NOT_CONNECTED);
    EXPECT_EQ(cameras.NextAppCamId(), 1006);
}

TEST_F(CameraListFileTest, InvalidAndDuplicateIdsGetFreshOnesAndTheFileIsRewritten)
{
    // Each case lists the ids as stored and as expected after loading. The duplicate 1005 becomes
    // 1006. 0 and INT_MAX are rejected and, with no valid id loaded, get 1002. In {-3, 1010} the
    // bad first record gets 1011, so fresh ids are given only after every valid id has raised the
    // counter.
    const struct {
        std::vector<int> vecIds;
        std::vector<int> vecExpected;
    } cases[] = {
        {{1005, 1005}, {1005, 1006}},
        {{0}, {1002}},
        {{-3, 1010}, {1011, 1010}},
        {{INT_MAX}, {1002}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        std::vector<CameraInfo> vecRecords;
        for (int iId : c.vecIds)
            vecRecords.push_back(MakeRecord(iId, "127.0.0.9"));
        WriteRecords(vecRecords);
        CCameraListFile file(m_dir.Path());
        CManagedCameras cameras;
        std::vector<int> vecLoaded;
        ASSERT_EQ(cameras.LoadCameraList(file, vecLoaded), 0);
        EXPECT_EQ(vecLoaded, c.vecExpected) << "case " << i;
        // The next id is one past the largest id after renumbering: for the third case, 1011 + 1 =
        // 1012.
        const int iMax = *std::max_element(c.vecExpected.begin(), c.vecExpected.end());
        EXPECT_EQ(cameras.NextAppCamId(), iMax + 1) << "case " << i;
        // The file now holds the ids in use, ascending, once each.
        std::vector<int> vecSorted = c.vecExpected;
        std::sort(vecSorted.begin(), vecSorted.end());
        // LoadIds reads the file again, so this checks the rewrite that renumbering causes, not
        // the list held in memory.
        EXPECT_EQ(LoadIds(), vecSorted) << "case " << i;
    }
    // The id range is used up: a record that cannot get an id is not loaded.
    WriteRecords({MakeRecord(1000000, "127.0.0.1"), MakeRecord(1000001, "127.0.0.2")});
    EXPECT_EQ(LoadIds(), (std::vector<int>{1000000}));
}

TEST_F(CameraListFileTest, FullTextFieldsSurviveLoadAndRewriteByteForByte)
{
    CameraInfo full = MakeRecord(1002, "127.0.0.1");
    // Every text field is filled to its full width with no NUL, and the reserved bytes and small
    // scalar fields are set too. The round trip must therefore copy raw bytes and not stop at the
    // first NUL.
    std::memset(full.szName, 'N', 40);
    std::memset(full.szIp, '1', 16);
    std::memset(full.szUser, 'U', 16);
    std::memset(full.szPassword, 'P', 16);
    std::memset(full.szModel, 'M', 32);
    std::memset(full.szVersion, 'V', 32);
    std::memset(full.szSerial, 'S', 20);
    std::memset(full.abyReserved42, 'T', 12);
    full.lCameraID = 42;
    full.bySearchByte = 7;
    full.byHasSDCard = 1;
    full.iNameEncoding = 2;
    full.wPort = 9000;
    const CameraInfo other = MakeRecord(1004, "127.0.0.4");
    WriteRecords({full, other});
    const std::string before = CTempFolder::Read(ListPath());

    CCameraListFile file(m_dir.Path());
    CManagedCameras cameras;
    std::vector<int> vecLoaded;
    ASSERT_EQ(cameras.LoadCameraList(file, vecLoaded), 0);
    ASSERT_EQ(cameras.RewriteList(file), 0);
    EXPECT_TRUE(CTempFolder::Read(ListPath()) == before);
}

TEST_F(CameraListFileTest, AFailedRewriteLeavesTheOldFileByteIdentical)
{
    const std::vector<CameraInfo> vecOld = {MakeRecord(1002, "127.0.0.2"), MakeRecord(1003, "127.0.0.3")};
    WriteRecords(vecOld);
    const std::string before = CTempFolder::Read(ListPath());
    const std::vector<CameraInfo> vecNew = {MakeRecord(1002, "127.0.0.2"), MakeRecord(1004, "127.0.0.4"),
                                            MakeRecord(1005, "127.0.0.5")};
    // Each of the first three Write calls fails in turn, leaving half its bytes behind. Rewrite
    // must still return 2, keep CameraList.dat byte-identical and leave no ListPath() + ".tmp"
    // behind.
    for (int k = 1; k <= 3; ++k) {
        CFailingOps ops;
        ops.m_iFailWrite = k;
        CCameraListFile file(m_dir.Path(), &ops);
        EXPECT_EQ(file.Rewrite(vecNew), 2) << "write " << k;
        EXPECT_TRUE(CTempFolder::Read(ListPath()) == before) << "write " << k;
        EXPECT_FALSE(std::filesystem::exists(ListPath() + ".tmp"));
        // Appending (the old records, then the new one) fails the same way, with its own result.
        if (k > 2)
            continue;
        // Append is checked with only its first or second Write failing. It is expected to return
        // 3 and leave the old file unchanged.
        CFailingOps appendOps;
        appendOps.m_iFailWrite = k;
        CCameraListFile appendFile(m_dir.Path(), &appendOps);
        EXPECT_EQ(appendFile.Append(MakeRecord(1009, "127.0.0.9")), 3) << "write " << k;
        EXPECT_TRUE(CTempFolder::Read(ListPath()) == before) << "write " << k;
    }
    // iStep 0, 1 and 2 make Sync, Rename and OpenForWrite fail. Each must give the same result 2
    // and the same untouched file as a failed Write.
    for (int iStep = 0; iStep < 3; ++iStep) {
        CFailingOps ops;
        ops.m_bFailSync = iStep == 0;
        ops.m_bFailRename = iStep == 1;
        ops.m_bFailOpen = iStep == 2;
        CCameraListFile file(m_dir.Path(), &ops);
        EXPECT_EQ(file.Rewrite(vecNew), 2) << "step " << iStep;
        EXPECT_TRUE(CTempFolder::Read(ListPath()) == before) << "step " << iStep;
        EXPECT_FALSE(std::filesystem::exists(ListPath() + ".tmp"));
    }
    // Without a failure the new list replaces the old one, ascending.
    CCameraListFile file(m_dir.Path());
    // The records go in as 1005, 1002, 1004 and are read back sorted, so Rewrite orders them by
    // id.
    EXPECT_EQ(file.Rewrite({vecNew[2], vecNew[0], vecNew[1]}), 0);
    EXPECT_EQ(LoadIds(), (std::vector<int>{1002, 1004, 1005}));
}

TEST_F(CameraListFileTest, AppendKeepsRecordBoundaries)
{
    // The file starts as one record plus a 3-byte tail. After Append it holds exactly two records
    // (928 bytes), so the tail is gone and the new record starts on a record boundary.
    WriteRecords({MakeRecord(1002, "127.0.0.2")}, "xyz");
    CCameraListFile file(m_dir.Path());
    ASSERT_EQ(file.Append(MakeRecord(1003, "127.0.0.3")), 0);
    EXPECT_EQ(CTempFolder::Read(ListPath()).size(), 2u * 464u);
    EXPECT_EQ(LoadIds(), (std::vector<int>{1002, 1003}));
}

TEST_F(CameraListFileTest, ConcurrentAppendsAndRewritesKeepWholeUniqueRecords)
{
    CCameraListFile file(m_dir.Path());
    // The appender adds ids 2000 to 2039 while the test thread keeps reading, dropping odd ids and
    // rewriting. Return values are ignored because only the final file is checked.
    std::thread appender([&] {
        for (int i = 0; i < 40; ++i)
            file.Append(MakeRecord(2000 + i, "127.0.0.1"));
    });
    for (int i = 0; i < 40; ++i) {
        std::vector<CameraInfo> vecRecords;
        file.ReadRecords(vecRecords);
        // Drop the odd ones, as removals of deleted cameras would.
        vecRecords.erase(std::remove_if(vecRecords.begin(), vecRecords.end(),
                                        [](const CameraInfo& r) { return r.lAppCamID % 2 == 1; }),
                         vecRecords.end());
        file.Rewrite(vecRecords);
    }
    appender.join();
    const std::string bytes = CTempFolder::Read(ListPath());
    // Whatever the interleaving, the file must be a whole number of 464-byte records, and no id
    // may appear twice.
    EXPECT_EQ(bytes.size() % 464, 0u);
    const std::vector<int> vecIds = LoadIds();
    EXPECT_EQ(std::set<int>(vecIds.begin(), vecIds.end()).size(), vecIds.size());
}

TEST_F(CameraListFileTest, CounterFile)
{
    CCameraListFile file(m_dir.Path());
    // Starting at -1 shows that ReadCounter sets the value to 0 even when it fails. It returns 2
    // for a missing file and 1 for an empty one.
    int iValue = -1;
    EXPECT_EQ(file.ReadCounter(iValue), 2) << "missing";
    EXPECT_EQ(iValue, 0);
    WriteBytes(file.CounterPath(), "");
    EXPECT_EQ(file.ReadCounter(iValue), 1) << "empty";
    EXPECT_EQ(iValue, 0);
    // The counter is four bytes, least significant first: 0x0A + 0x04 × 256 = 1034, and 0x01020304
    // is written as 04 03 02 01.
    WriteBytes(file.CounterPath(), std::string("\x0A\x04\x00\x00", 4));
    EXPECT_EQ(file.ReadCounter(iValue), 0);
    EXPECT_EQ(iValue, 1034);
    EXPECT_EQ(file.WriteCounter(0x01020304), 0);
    EXPECT_EQ(CTempFolder::Read(file.CounterPath()), std::string("\x04\x03\x02\x01", 4));
    // With OpenForWrite failing, WriteCounter returns 2 and the earlier counter bytes stay as they
    // were.
    CFailingOps ops;
    ops.m_bFailOpen = true;
    CCameraListFile failing(m_dir.Path(), &ops);
    EXPECT_EQ(failing.WriteCounter(5), 2);
    EXPECT_EQ(CTempFolder::Read(file.CounterPath()), std::string("\x04\x03\x02\x01", 4));
}

}  // namespace
