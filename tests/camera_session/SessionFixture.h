/*
 * Base fixture for the session tests. Members are declared in this order so the scripted library
 * is built before the camera world that installs its login handlers, and destroyed after it. SetUp
 * fills one camera record, and every session from MakeSession points at that record, so sessions
 * must not outlive the fixture. The helpers read recorded library calls: the time-out of the last
 * login and the sequence number of a call's first use, for checking call order.
 */
#pragma once
#include "FakeCameraWorld.h"

#include "camera/session/CameraSession.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/Device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCameraInfo(m_camera);
        // This address is the key tests use with SetLoginResult and LastIdOf.
        SetCameraText(m_camera.szIp, std::string("127.0.0.10"));
        SetCameraText(m_camera.szUser, std::string("admin"));
        SetCameraText(m_camera.szPassword, std::string("pw1234"));
    }

    std::unique_ptr<CameraSession> MakeSession(int iType = MAIN_STREAM)
    {
        auto pSession = std::make_unique<CameraSession>();
        pSession->setSessionType(iType);
        pSession->setCamera(&m_camera);
        return pSession;
    }

    // Time-out argument of the last SDK_LoginCamera call.
    int LastLoginTimeout() const
    {
        const auto calls = m_lib.Calls("SDK_LoginCamera");
        // The time-out is the third argument. The result is -1 when no login has been made.
        return calls.empty() ? -1 : static_cast<int>(calls.back().m_vecArgs.at(2));
    }

    uint64_t FirstSeq(const std::string& strCall) const
    {
        const auto calls = m_lib.Calls(strCall);
        // Returns 0 when the call never happened.
        return calls.empty() ? 0 : calls.front().m_u64Seq;
    }

    CFakeCameraLib m_lib;
    CFakeCameraWorld m_world{m_lib};
    CameraInfo m_camera{};
};
