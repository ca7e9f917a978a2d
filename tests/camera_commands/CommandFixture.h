/*
 * Installs the scripted fake library in place of whatever library was active, and puts that one
 * back in TearDown. SetUp fills one camera record with an address and credentials, and scripts the
 * login to answer kLoginId and the capability query to answer not supported. MakeSession builds a
 * session on that camera and may log it in. OnlyCall, RecordOf and BytesOf then read back what the
 * fake recorded, or turn a record into the bytes a scripted call can carry.
 */
#pragma once
// A CameraSession over the scripted library fake, logged in with a known login id, or not.

#include "camera/FakeCameraLib.h"
#include "camera/session/CameraSession.h"
#include "registry/model/CameraInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

constexpr int kLoginId = 4242;

class CommandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPrevious = SetCameraLib(&m_lib);
        InitCameraInfo(m_camera);
        SetCameraText(m_camera.szIp, std::string("127.0.0.10"));
        SetCameraText(m_camera.szUser, std::string("admin"));
        SetCameraText(m_camera.szPassword, std::string("pw1234"));
        m_lib.SetResult("SDK_LoginCamera", kLoginId);
        m_lib.SetResult("SDK_GetDeviceCapability", SDK_ERR_NOT_SUPPORTED);
    }

    void TearDown() override { SetCameraLib(m_pPrevious); }

    // A session of the given type; logged in when bLogin (the calls of the login are cleared).
    std::unique_ptr<CameraSession> MakeSession(bool bLogin, int iType = MAIN_STREAM)
    {
        auto pSession = std::make_unique<CameraSession>();
        pSession->setSessionType(iType);
        pSession->setCamera(&m_camera);
        if (bLogin) {
            EXPECT_EQ(pSession->LoginSdk(1000), 0);
            EXPECT_EQ(pSession->getLoginId(), kLoginId);
        }
        // Clearing after the login keeps the login's own library calls out of the counts a test
        // makes for the command it runs.
        m_lib.ClearCalls();
        return pSession;
    }

    SCameraCall OnlyCall(const std::string& strCall) const
    {
        const auto calls = m_lib.Calls(strCall);
        EXPECT_EQ(calls.size(), 1u) << strCall;
        // When the count check fails on an empty list, an empty call is returned, so the test goes
        // on without touching a missing element.
        return calls.empty() ? SCameraCall{} : calls.front();
    }

    template <typename T>
    static T RecordOf(const SCameraCall& call, size_t nOffset = 0)
    {
        T record{};
        // A payload shorter than nOffset plus the record size is reported as a test failure, and
        // the zero-initialised record is returned instead.
        if (call.m_vecBytes.size() >= nOffset + sizeof(T))
            std::memcpy(&record, call.m_vecBytes.data() + nOffset, sizeof(T));
        else
            ADD_FAILURE() << call.m_strName << " passed " << call.m_vecBytes.size() << " bytes";
        return record;
    }

    template <typename T>
    static std::vector<unsigned char> BytesOf(const T& record)
    {
        std::vector<unsigned char> v(sizeof(T));
        std::memcpy(v.data(), &record, sizeof(T));
        return v;
    }

    CFakeCameraLib m_lib;
    ICameraLib* m_pPrevious = nullptr;
    CameraInfo m_camera{};
};
