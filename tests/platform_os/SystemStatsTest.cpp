/*
 * Tests the parsers for /proc/stat, /proc/meminfo and /proc/net/dev text, then CSystemStats
 * reading those files from a fake tree in a temporary folder, and finally on the real machine.
 * CSystemStats keeps the previous sample of each counter. CPU and network levels come from the
 * difference between two reads, so a first read only sets a baseline and an unchanged second read
 * gives 0.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/os/SystemStats.h"

#include <string>
#include <vector>

namespace {

// Values come from the aggregate cpu line; the per-core and intr lines must not affect the result.
const char kProcStat[] =
    "cpu  100 20 300 4000 50 6 7 8 9 10\n"
    "cpu0 50 10 150 2000 25 3 3 4 4 5\n"
    "intr 12345 0 0\n";

TEST(SystemStatsParse, ProcStatMapsToIdleKernelUser)
{
    SCpuTimes t;
    ASSERT_TRUE(ParseProcStat(kProcStat, t));
    EXPECT_EQ(t.m_u64Idle, 4050u);                   // idle + iowait
    // The ninth and tenth numbers, 9 and 10, appear in no total.
    EXPECT_EQ(t.m_u64Kernel, 300u + 6 + 7 + 8 + 4050);  // system + irq + softirq + steal + idle
    EXPECT_EQ(t.m_u64User, 120u);                    // user + nice

    EXPECT_TRUE(ParseProcStat("cpu  1 2 3 4\n", t));  // an old kernel's four fields
    EXPECT_EQ(t.m_u64Kernel, 7u);
    // Fewer than four numbers, no aggregate cpu line, empty text or an embedded NUL before the
    // numbers are all refused. A number too large for 64 bits is accepted and saturates.
    EXPECT_FALSE(ParseProcStat("cpu  1 2 3\n", t));
    EXPECT_FALSE(ParseProcStat("cpu0 1 2 3 4 5\n", t));
    EXPECT_FALSE(ParseProcStat("", t));
    EXPECT_FALSE(ParseProcStat(std::string("cpu \0 1 2 3 4", 13), t));
    EXPECT_TRUE(ParseProcStat("cpu  99999999999999999999999 1 1 1\n", t));  // saturates, no overflow
}

TEST(SystemStatsParse, MemInfo)
{
    uint64_t total = 0;
    uint64_t avail = 0;
    ASSERT_TRUE(ParseMemInfo("MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    4000000 kB\n", total,
                             avail));
    EXPECT_EQ(total, 16000000u);
    EXPECT_EQ(avail, 4000000u);
    ASSERT_TRUE(ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 30 kB\n", total, avail));
    // Without MemAvailable the available amount is MemFree + Buffers + Cached, 100 + 20 + 30. A
    // missing or non-numeric MemTotal makes the parse fail.
    EXPECT_EQ(avail, 150u);  // no MemAvailable on old kernels
    EXPECT_FALSE(ParseMemInfo("MemFree: 100 kB\n", total, avail));
    EXPECT_FALSE(ParseMemInfo("MemTotal: lots\n", total, avail));
}

TEST(SystemStatsParse, NetDevRows)
{
    const std::string text =
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
        "carrier compressed\n"
        "    lo:  1000      10    0    0    0     0          0         0     1000      10    0    0    0     0       "
        "0          0\n"
        "eth0:4294967040 20 0 0 0 0 0 0 77 30 0 0 0 0 0 0\n"
        "  bad: 1 2 3\n"
        ":1 2 3 4 5 6 7 8 9\n"
        "wlan0: 5 0 0 0 0 0 0 0 6 0 0 0 0 0 0 0";
    // The two header lines, a row with only three numbers and a row with an empty name are
    // dropped. The name may touch the colon, as in eth0, and out octets are the ninth number, the
    // first transmit column. The last row needs no trailing newline.
    const std::vector<SNetDevRow> rows = ParseNetDev(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_strName, "lo");
    EXPECT_EQ(rows[1].m_strName, "eth0");
    EXPECT_EQ(rows[1].m_u64InOctets, 4294967040u);
    EXPECT_EQ(rows[1].m_u64OutOctets, 77u);
    EXPECT_EQ(rows[2].m_strName, "wlan0");
    EXPECT_EQ(rows[2].m_u64OutOctets, 6u);
}

// A fake /proc and /sys/class/net in a temporary folder.
class FakeSystem : public ::testing::Test {
protected:
    // Points all four paths into the temporary folder; none of the files exists until a test
    // writes it.
    void SetUp() override
    {
        m_paths.m_strProcStat = m_dir.File("proc/stat");
        m_paths.m_strMemInfo = m_dir.File("proc/meminfo");
        m_paths.m_strNetDev = m_dir.File("proc/net/dev");
        m_paths.m_strSysClassNet = m_dir.File("sys/class/net");
    }
    // Writes the interface's ifindex file and, unless speed is empty, its speed file, under the
    // fake sys/class/net.
    void Iface(const std::string& name, const std::string& index, const std::string& speed)
    {
        CTempFolder::Write(m_paths.m_strSysClassNet + "/" + name + "/ifindex", index);
        if (!speed.empty()) {
            CTempFolder::Write(m_paths.m_strSysClassNet + "/" + name + "/speed", speed);
        }
    }
    // Rewrites the fake /proc/net/dev with two header lines and three interfaces whose only
    // nonzero number is the received octet count.
    void NetDev(uint64_t ethIn, uint64_t veIn, uint64_t loIn)
    {
        CTempFolder::Write(m_paths.m_strNetDev, "Inter-|\n face |\n  eth0: " + std::to_string(ethIn) +
                                                 " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n  ve0: " + std::to_string(veIn) +
                                                 " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n  lo: " + std::to_string(loIn) +
                                                 " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    }
    CTempFolder m_dir;
    SStatsPaths m_paths;
};

TEST_F(FakeSystem, UnreadableFilesGiveZero)
{
    // With no files present every level is 0, and calling NetworkLevel twice checks that a second
    // read after a failed first one is still 0. Unparsable contents written afterwards also give
    // 0.
    CSystemStats stats(m_paths);
    stats.StartCpu();
    EXPECT_EQ(stats.CpuLevel(), 0);
    EXPECT_EQ(stats.MemoryLevel(), 0);
    EXPECT_EQ(stats.NetworkLevel(), 0);
    EXPECT_EQ(stats.NetworkLevel(), 0);
    CTempFolder::Write(m_paths.m_strProcStat, "garbage\n");
    CTempFolder::Write(m_paths.m_strMemInfo, "\0\0\0");
    CTempFolder::Write(m_paths.m_strNetDev, std::string(5000, '\xFF'));
    EXPECT_EQ(stats.CpuLevel(), 0);
    EXPECT_EQ(stats.MemoryLevel(), 0);
    EXPECT_EQ(stats.NetworkLevel(), 0);
}

TEST_F(FakeSystem, CpuAndMemoryFromFiles)
{
    CTempFolder::Write(m_paths.m_strProcStat, "cpu  0 0 0 0 0 0 0 0\n");
    CSystemStats stats(m_paths);
    stats.StartCpu();
    // Against the zero baseline, idle 40, kernel 30 + 40 = 70 and user 30 make a total of 100 with
    // 60 busy, so level 3.
    CTempFolder::Write(m_paths.m_strProcStat, "cpu  30 0 30 40 0 0 0 0\n");  // 60% busy
    EXPECT_EQ(stats.CpuLevel(), 3);
    EXPECT_EQ(stats.CpuLevel(), 0);  // unchanged since the last sample
    CTempFolder::Write(m_paths.m_strMemInfo, "MemTotal: 1000 kB\nMemAvailable: 300 kB\n");
    // 700 of 1000 kB in use is 70%, level 3.
    EXPECT_EQ(stats.MemoryLevel(), 3);
}

TEST_F(FakeSystem, NetworkFirstSampleIsZeroThenMatchedInterfacesCount)
{
    // eth0 is index 2 at 100 Mbit; ve0 reports -1 and lo has no speed file, so neither can raise
    // the level.
    Iface("eth0", "2", "100\n");
    Iface("ve0", "3", "-1\n");  // link down: speed unknown
    Iface("lo", "1", "");        // no speed at all
    NetDev(0, 0, 0);
    CSystemStats stats(m_paths);
    EXPECT_EQ(stats.NetworkLevel(), 0);
    NetDev(0, 900000000, 900000000);  // heavy traffic only where the speed is unknown
    EXPECT_EQ(stats.NetworkLevel(), 0);
    // 6250000 octets since the previous read is 50 Mbit, half of eth0's 100, so level 2. The same
    // counters read again give a delta of 0.
    NetDev(6250000, 900000000, 900000000);  // 50 Mbit on eth0's 100
    EXPECT_EQ(stats.NetworkLevel(), 2);
    NetDev(6250000, 900000000, 900000000);
    EXPECT_EQ(stats.NetworkLevel(), 0);
}

TEST(SystemStatsLive, ThisMachineGivesLevelsInRange)
{
    // Default-constructed stats read the machine's real files. Only the 0..4 range is checked,
    // over two rounds so the second round works from real differences.
    CSystemStats stats;
    stats.StartCpu();
    for (int i = 0; i < 2; ++i) {
        const int cpu = stats.CpuLevel();
        const int mem = stats.MemoryLevel();
        const int net = stats.NetworkLevel();
        EXPECT_TRUE(cpu >= 0 && cpu <= 4) << cpu;
        EXPECT_TRUE(mem >= 0 && mem <= 4) << mem;
        EXPECT_TRUE(net >= 0 && net <= 4) << net;
    }
    std::vector<SNetIfSample> table;
    EXPECT_TRUE(ReadNetInterfaces(SStatsPaths(), table));
}

}  // namespace
