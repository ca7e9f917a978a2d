/*
 * Builds the device-list environment on top of GridFixture: after the base setup, cameras are
 * renamed, the scripted library answers with a capability document and a camera type, and the list
 * is hosted in a popup and joined to the grid and a preview. NewCamera adds cameras with ids and
 * addresses derived from their index, RowTexts reads the rows back, ChooseStream drives the stream
 * menu through a preset choice, and ScriptCamera changes the scripted answers per case. TearDown
 * destroys the list before the base teardown and sets both library results back to 1.
 */
#include "DevListFixture.h"

#include "../capability/CapDocs.h"

#include <QCoreApplication>

void DevListFixture::SetUp()
{
    // As on the preview tab, the list hears the camera notifications before the grid does.
    m_pList = std::make_unique<CTestDeviceList>();
    GridFixture::SetUp();
    // Every camera the base created is renamed "cam <index>".
    for (int i = 0; i < static_cast<int>(m_vecCams.size()); ++i)
        SetCameraText(Cam(i).info.szName, "cam " + std::to_string(i));
    // Unless a case says otherwise: four unnamed streams, a camera type without tracking.
    ScriptCamera({"", "", "", ""}, 999);
    m_pPreview = std::make_unique<CTestListPreview>(Map());
    m_pListHost = std::make_unique<CWnd>();
    ASSERT_TRUE(m_pListHost->Create(nullptr, 0, QRect(900, 80, 214, 361), WS_POPUP));
    ASSERT_TRUE(m_pList->Create(m_pListHost.get()));
    m_pList->MoveWindow(0, 0, 214, 361);
    m_pList->ShowWindow(SW_SHOW);
    m_pListHost->ShowWindow(SW_SHOW);
    // Both bindings are expected to return 0.
    ASSERT_EQ(m_pList->SetVideoWnds(&Grid()), 0);
    ASSERT_EQ(m_pList->SetMainPreview(m_pPreview.get()), 0);
    // Cleared last, so nothing setup put into it is left when a case starts.
    m_pRec->Clear();
}

void DevListFixture::TearDown()
{
    if (m_pList)
        m_pList->DestroyWindow();
    m_pList.reset();
    m_pListHost.reset();
    // Both results go back to 1, undoing a failing camera-type result that ScriptCamera may have
    // set.
    m_lib.SetResult("SDK_GetCameraType", 1);
    m_lib.SetResult("SDK_GetDeviceCapability", 1);
    GridFixture::TearDown();
}

STestCamera& DevListFixture::NewCamera()
{
    // n is the new camera's index: with three cameras present, it gets ids 1004 and 2004 and
    // address 127.0.1.3.
    const int n = static_cast<int>(m_vecCams.size());
    auto pCam = std::make_unique<STestCamera>();
    InitCameraInfo(pCam->info);
    pCam->info.lAppCamID = 1001 + n;
    pCam->info.lCameraID = 2001 + n;
    SetCameraText(pCam->info.szIp, "127.0.1." + std::to_string(n));
    SetCameraText(pCam->info.szName, "cam " + std::to_string(n));
    SetCameraText(pCam->info.szUser, std::string("admin"));
    pCam->pDevice = std::make_unique<Device>();
    // The device points at info inside the heap-held STestCamera, which keeps its address as the
    // vector grows.
    pCam->pDevice->setCamera(&pCam->info);
    m_vecCams.push_back(std::move(pCam));
    // The returned reference stays valid after later push_backs, because only the pointer moves.
    return *m_vecCams.back();
}

std::vector<std::string> DevListFixture::RowTexts()
{
    std::vector<std::string> vec;
    for (int i = 0; i < Rows().GetItemCount(); ++i)
        vec.push_back((Rows().GetItemText(i, 0) + "|" + Rows().GetItemText(i, 1)).toStdString());
    return vec;
}

void DevListFixture::ChooseStream(int i, int iItem)
{
    // The preset choice makes the right-click's menu resolve to the given stream item; it is reset
    // to 0 afterwards so later right-clicks choose nothing.
    List().m_nChoose = static_cast<unsigned>(kStreamMenuFirstCommand + iItem);
    EXPECT_EQ(RightUp(RowOf(i)), CDlgMainPreviewDeviceList::kClickOk);
    List().m_nChoose = 0;
    // Posted events are delivered before returning, so the choice's effects are visible to the
    // caller.
    QCoreApplication::sendPostedEvents();
}

std::string DevListFixture::Document(const std::vector<std::string>& vecNames)
{
    capdocs::CDoc doc;
    // The document lists one channel per name, using the index as the channel's id, and the count
    // matches.
    doc.strChannelNum = "<ChannelNum>" + std::to_string(vecNames.size()) + "</ChannelNum>";
    doc.strChannels.clear();
    for (size_t i = 0; i < vecNames.size(); ++i)
        doc.strChannels += capdocs::Channel(std::to_string(i), vecNames[i], capdocs::SubLists());
    return doc.Build();
}

void DevListFixture::ScriptCamera(const std::vector<std::string>& vecNames, int iTypeCode)
{
    const std::string strDoc = Document(vecNames);
    std::vector<unsigned char> bytes(strDoc.begin(), strDoc.end());
    // A trailing NUL is added so the output bytes also form a C string.
    bytes.push_back(0);
    m_lib.SetOutput("SDK_GetDeviceCapability", std::move(bytes));
    m_lib.SetResult("SDK_GetDeviceCapability", 1);
    // A type code of zero or below makes the camera type query fail instead of returning a code.
    if (iTypeCode > 0) {
        m_lib.SetOutInts("SDK_GetCameraType", {iTypeCode});
        m_lib.SetResult("SDK_GetCameraType", 1);
    } else {
        m_lib.SetResult("SDK_GetCameraType", 0);
    }
}
