// Fault injection through the control channel (text lines over TCP) and the same commands in-process.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SimFixture.h"
#include "control/ControlCommands.h"
#include "wire/Messages.h"
#include "wire/ResultCodes.h"

namespace simtest {
namespace {

using namespace camsim;

// A line client of the control channel.
class CControlClient {
public:
    ~CControlClient()
    {
        // A client whose Connect was never called still holds -1 and closes nothing.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    bool Connect(uint16_t uPort)
    {
        // If socket fails, m_fd stays negative, connect then fails too, and Connect returns false.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uPort);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) == 0;
    }
    // Sends a line and reads one answer line ("" on time-out or close).
    std::string Ask(const std::string& strLine)
    {
        // The channel reads one command per line, so the newline ends the command.
        const std::string str = strLine + "\n";
        // With MSG_NOSIGNAL, a closed peer makes send return an error instead of raising SIGPIPE.
        // A partial send also counts as failure.
        if (::send(m_fd, str.data(), str.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(str.size())) {
            return {};
        }
        return ReadLine();
    }
    std::string ReadLine()
    {
        std::string strOut;
        for (;;) {
            // One recv may bring several lines, so the first is returned and the rest stays in
            // m_strBuf for the next call.
            const size_t n = m_strBuf.find('\n');
            if (n != std::string::npos) {
                strOut = m_strBuf.substr(0, n);
                m_strBuf.erase(0, n + 1);
                return strOut;
            }
            pollfd pfd{m_fd, POLLIN, 0};
            // A time-out after kWaitMs or a poll error both give an empty answer.
            if (::poll(&pfd, 1, kWaitMs) <= 0) {
                return {};
            }
            char sz[4096];
            const ssize_t r = ::recv(m_fd, sz, sizeof(sz), 0);
            // Zero means the peer closed the connection.
            if (r <= 0) {
                return {};
            }
            m_strBuf.append(sz, static_cast<size_t>(r));
        }
    }
    // Sends bytes with no newline added, which is what lets a test build a line longer than the
    // host accepts.
    bool SendRaw(const std::string& str) { return ::send(m_fd, str.data(), str.size(), MSG_NOSIGNAL) > 0; }

private:
    int m_fd = -1;
    std::string m_strBuf;
};

class FaultTest : public CSimTest {};

TEST_F(FaultTest, ControlChannelSpeaksLines)
{
    CHostOptions opt = Options(2, {"QRA", "QRH"});
    // Port 0 lets the host take any free port, and the test reads the port actually used from
    // ControlPort.
    opt.iControlPort = 0;
    StartHost(opt);
    ASSERT_NE(Host().ControlPort(), 0);
    CControlClient ctl;
    ASSERT_TRUE(ctl.Connect(Host().ControlPort()));
    // rfind with position 0 only matches at the start, so comparing with 0 is a starts-with test.
    EXPECT_EQ(ctl.Ask("help").rfind("OK commands:", 0), 0u);
    const std::string strList = ctl.Ask("list");
    EXPECT_NE(strList.find("OK count=2 | 1 " + Status(1).strIp), std::string::npos) << strList;
    EXPECT_NE(strList.find("QRH online"), std::string::npos) << strList;
    const std::string strStatus = ctl.Ask("status " + Status(2).strIp);
    EXPECT_NE(strStatus.find("cam=2 state=online"), std::string::npos) << strStatus;
    EXPECT_NE(strStatus.find("type=53"), std::string::npos) << strStatus;
    // A value may contain spaces. The next status answer shows it with the space written as %20.
    EXPECT_EQ(ctl.Ask("set 2 name Front Desk"), "OK");
    EXPECT_EQ(Status(2).strName, "Front Desk");
    EXPECT_NE(ctl.Ask("status 2").find("name=Front%20Desk"), std::string::npos);

    struct Case {
        const char* pszLine;
        const char* pszAnswerStart;
    };
    // Each case checks only how the answer begins, so details after the prefix may change freely.
    const Case cases[] = {
        {"", "ERR empty"},
        {"frobnicate 1", "ERR unknown command"},
        {"status", "ERR status: which camera?"},
        {"status 9", "ERR no camera"},
        {"silent 1 maybe", "ERR silent CAM on|off"},
        {"refuse 1 16", "ERR refuse"},
        {"delay 1 NO_SUCH_MESSAGE 10", "ERR delay"},
        {"delay 1 CONFIG_STREAM -1", "ERR delay"},
        {"capability 1 sideways", "ERR capability CAM normal,none"},
        {"set 1 colour blue", "ERR set: unknown key"},
        {"set 1 sd-card 7", "ERR set sd-card: bad value"},
        {"record 1 days x", "ERR record"},
        {"offline 1 0", "ERR offline"},
        {"reset 1 9", "ERR reset"},
        {"delay all msg_config_stream 0", "OK"},
        {"fail 1 0x0201 -9", "OK"},
        {"fail 1 config_stream off", "OK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctl.Ask(c.pszLine).rfind(c.pszAnswerStart, 0), 0u) << c.pszLine;
    }
    // Over-long lines end the control connection, nothing else.
    ASSERT_TRUE(ctl.SendRaw(std::string(5000, 'x')));
    EXPECT_EQ(ctl.ReadLine(), "ERR line too long");
    // A fresh connection still works, which shows that only the offending connection was ended.
    CControlClient again;
    ASSERT_TRUE(again.Connect(Host().ControlPort()));
    EXPECT_EQ(again.Ask("quit"), "OK bye");
}

TEST_F(FaultTest, ResetDropsConnectionsAndCanPickOneChannel)
{
    StartHost(Options(2));
    CWireClient main0, sub1, other;
    ConnectLogin(main0, 1, 0);
    ConnectLogin(sub1, 1, 1);
    ConnectLogin(other, 2, 0);
    // "reset 1 1" closes only channel 1 of camera 1, and the main channel keeps answering.
    EXPECT_EQ(Host().Execute("reset 1 1"), "OK");
    EXPECT_TRUE(sub1.WaitClosed());
    EXPECT_EQ(main0.Request(wire::MSG_KEEPALIVE, {}), 0);
    // Without a channel, every connection of camera 1 closes, camera 2 is untouched, and camera 1
    // accepts logins again.
    EXPECT_EQ(Host().Execute("reset 1"), "OK");
    EXPECT_TRUE(main0.WaitClosed());
    EXPECT_EQ(other.Request(wire::MSG_KEEPALIVE, {}), 0);
    CWireClient back;
    ConnectLogin(back, 1);
}

TEST_F(FaultTest, SilentCameraKeepsConnectionsButAnswersNothing)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    CWireClient c;
    ConnectLogin(c, 1);
    EXPECT_EQ(Host().Execute("silent 1 on"), "OK");
    // With the 300 ms limit, the request gets no answer, yet the connection stays open.
    EXPECT_EQ(c.Request(wire::MSG_KEEPALIVE, {}, nullptr, 300), kNoAnswer);
    EXPECT_FALSE(c.WaitClosed(300));
    CWireClient late;
    // New TCP connections are still accepted while silent, but nothing on them is answered.
    ASSERT_TRUE(late.Connect(st.strIp, st.uPort));  // a black hole: connects, never answers
    wire::LoginHello hello{"admin", 0};
    std::vector<uint8_t> vecHello;
    wire::EncodePayload(hello, vecHello);
    EXPECT_EQ(late.Request(wire::MSG_LOGIN_HELLO, vecHello, nullptr, 300), kNoAnswer);
    // The LAN search gets no datagram back either.
    EXPECT_TRUE(LanExchange(st.strIp, st.uLanPort, wire::MSG_LAN_SEARCH, {}, 200).empty());
    EXPECT_EQ(Host().Execute("silent 1 off"), "OK");
    // Turning silence off makes the old connection answer again.
    EXPECT_EQ(c.Request(wire::MSG_KEEPALIVE, {}), 0);
}

TEST_F(FaultTest, DelayedCommandsAnswerLateAndOthersPassThem)
{
    StartHost(Options(1));
    CWireClient c;
    ConnectLogin(c, 1);
    Host().Camera(1)->SetCommandDelay(wire::MSG_CONFIG_STREAM, 1000);
    StreamConfigRequest req{};
    std::vector<uint8_t> vecReq = wire::EncodeRecord(req);
    // Both requests go out before either answer is awaited, so the fast one can overtake the
    // delayed one.
    const uint32_t uSlow = c.SendRequest(wire::MSG_CONFIG_STREAM, vecReq);
    const uint32_t uFast = c.SendRequest(wire::MSG_GET_CAMERA_ID, {});
    // The later request is answered while the delayed one still waits.
    EXPECT_EQ(c.WaitAnswer(uFast, nullptr), 0);
    // A wait of 0 only checks once, and the delayed answer is not there yet.
    EXPECT_EQ(c.WaitAnswer(uSlow, nullptr, 0), kNoAnswer);
    std::vector<uint8_t> vecAnswer;
    EXPECT_EQ(c.WaitAnswer(uSlow, &vecAnswer), 0);
    EXPECT_EQ(vecAnswer.size(), sizeof(StreamSettings));
    // A delayed request whose connection closes is dropped quietly.
    c.SendRequest(wire::MSG_CONFIG_STREAM, vecReq);
    // Closing while the delayed request is pending must leave the camera serving; the next login
    // and request prove it.
    c.Close();
    Host().Camera(1)->SetCommandDelay(wire::MSG_CONFIG_STREAM, 0);
    CWireClient d;
    ConnectLogin(d, 1);
    EXPECT_EQ(d.Request(wire::MSG_CONFIG_STREAM, vecReq), 0);
}

TEST_F(FaultTest, RefusedLoginsAndFailedCommandsCarryTheGivenCode)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    // Each refusal code comes back as the login result: "-16" becomes -16 through std::stoi.
    for (const char* pszCode : {"-8", "-16", "-13", "-30"}) {
        EXPECT_EQ(Host().Execute(std::string("refuse 1 ") + pszCode), "OK");
        CWireClient c;
        ASSERT_TRUE(c.Connect(st.strIp, st.uPort));
        EXPECT_EQ(c.Login("admin", "admin"), std::stoi(pszCode));
    }
    EXPECT_EQ(Host().Execute("refuse 1 off"), "OK");
    CWireClient c;
    ConnectLogin(c, 1);
    // The failure applies to one message type only. GET_CAMERA_ID still succeeds, and setting the
    // failure to 0 clears it.
    Host().Camera(1)->SetCommandFailure(wire::MSG_GET_NETWORK, wire::RESULT_REFUSED);
    EXPECT_EQ(c.Request(wire::MSG_GET_NETWORK, {}), wire::RESULT_REFUSED);
    EXPECT_EQ(c.Request(wire::MSG_GET_CAMERA_ID, {}), 0);
    Host().Camera(1)->SetCommandFailure(wire::MSG_GET_NETWORK, 0);
    EXPECT_EQ(c.Request(wire::MSG_GET_NETWORK, {}), 0);
}

TEST_F(FaultTest, MessageNamesForTheDelayCommand)
{
    uint16_t u = 0;
    // Lower-case short names, full constant names, hex and decimal all parse. "0x0701" and
    // "MSG_ETC_CONTROL" give the same type, and "513" gives MSG_CONFIG_STREAM.
    EXPECT_TRUE(ParseMessageType("config_stream", u));
    EXPECT_EQ(u, wire::MSG_CONFIG_STREAM);
    EXPECT_TRUE(ParseMessageType("MSG_ETC_CONTROL", u));
    EXPECT_EQ(u, wire::MSG_ETC_CONTROL);
    EXPECT_TRUE(ParseMessageType("0x0701", u));
    EXPECT_EQ(u, wire::MSG_ETC_CONTROL);
    EXPECT_TRUE(ParseMessageType("513", u));
    EXPECT_EQ(u, wire::MSG_CONFIG_STREAM);
    // Rejected inputs: a bare "0x" with no digits, 0x1FFFF because it is above 0xFFFF and does not
    // fit the uint16_t, and "CONFIG", which is only part of a name.
    EXPECT_FALSE(ParseMessageType("0x", u));
    EXPECT_FALSE(ParseMessageType("0x1FFFF", u));
    EXPECT_FALSE(ParseMessageType("CONFIG", u));
}

}  // namespace
}  // namespace simtest
