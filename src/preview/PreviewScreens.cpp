// Screens of the preview tab for the screenshot tool: the tab with the four-window grid ("preview")
// and with the one-window layout ("preview-one"). No camera is reached: the camera library stand-in
// answers every call, the device list shows cameras announced as online, and the cells show a
// generated test picture, presented on their render surfaces as the camera library would present a
// decoded frame (fitted to 16:9).
#include "bus/NotifyIds.h"
#include "camera/FakeCameraLib.h"
#include "media/VideoSurface.h"
#include "platform/window/Dialog.h"
#include "platform/window/app/ScreenRegistry.h"
#include "platform/window/controls/RenderSurface.h"
#include "platform/window/Fonts.h"
#include "preview/DialogMainPreview.h"
#include "preview/VideoGeometry.h"
#include "preview/VideoWnds.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/Device.h"
#include "skin/SkinPaths.h"

#include <QLinearGradient>
#include <QPainter>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTabWidth = 1014;
constexpr int kTabHeight = 659;

// A test card of w x h: a lit room with colour bars, a grey step wedge and the camera's caption.
QImage _test_card(int w, int h, int iCamera, const QString& strCaption)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    static const QColor aTint[] = {QColor(0x2E, 0x5A, 0x88), QColor(0x3C, 0x6E, 0x4A), QColor(0x7A, 0x4E, 0x2C),
                                   QColor(0x5A, 0x3C, 0x7A)};
    const QColor tint = aTint[iCamera % 4];
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, tint.lighter(150));
    sky.setColorAt(0.62, tint);
    sky.setColorAt(0.63, QColor(0x4A, 0x40, 0x36));
    sky.setColorAt(1.0, QColor(0x2A, 0x24, 0x1E));
    p.fillRect(QRect(0, 0, w, h), sky);
    // Colour bars across the middle.
    static const QColor aBars[] = {QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0x00), QColor(0x00, 0xC0, 0xC0),
                                   QColor(0x00, 0xC0, 0x00), QColor(0xC0, 0x00, 0xC0), QColor(0xC0, 0x00, 0x00),
                                   QColor(0x00, 0x00, 0xC0)};
    const int iBarTop = h / 6;
    const int iBarHeight = h * 2 / 5;
    const int iBarLeft = w / 8;
    const int iBarsWidth = w - 2 * iBarLeft;
    for (int i = 0; i < 7; ++i) {
        const int x0 = iBarLeft + iBarsWidth * i / 7;
        const int x1 = iBarLeft + iBarsWidth * (i + 1) / 7;
        p.fillRect(QRect(x0, iBarTop, x1 - x0, iBarHeight), aBars[i]);
    }
    // Step wedge under the bars.
    const int iWedgeTop = iBarTop + iBarHeight;
    for (int i = 0; i < 8; ++i) {
        const int x0 = iBarLeft + iBarsWidth * i / 8;
        const int x1 = iBarLeft + iBarsWidth * (i + 1) / 8;
        const int g = 255 * i / 7;
        p.fillRect(QRect(x0, iWedgeTop, x1 - x0, h / 14), QColor(g, g, g));
    }
    // Caption strip at the top left, as a camera's overlay would put it.
    QFont font = MakeFont(std::max(10, h / 16), true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(w / 40, h / 40, w, h / 8), Qt::AlignLeft | Qt::AlignTop, strCaption);
    p.setFont(MakeFont(std::max(9, h / 22)));
    p.drawText(QRect(0, h - h / 8, w - w / 40, h / 8), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("1920*1080  25fps"));
    return img;
}

// Presents the test card on a cell's surface, fitted to 16:9 like a fitted stream.
void _present_test_card(CVideoWnd* pWnd, int iCamera, const QString& strCaption)
{
    if (!pWnd || !pWnd->GetSurface())
        return;
    const QRect rcClient = pWnd->GetClientRect();
    const SEdgeRect rc = FitVideoRect(1920, 1080, rcClient.width(), rcClient.height());
    if (rc.IsEmpty())
        return;
    const QImage card = _test_card(rc.Width(), rc.Height(), iCamera, strCaption);
    const int iStride = card.width() * 4;
    auto pBytes = std::shared_ptr<uint8_t>(new uint8_t[size_t(iStride) * size_t(card.height())], std::default_delete<uint8_t[]>());
    for (int y = 0; y < card.height(); ++y)
        std::memcpy(pBytes.get() + size_t(y) * size_t(iStride), card.constScanLine(y), size_t(iStride));
    media::CVideoPicture picture;
    picture.pPixels = pBytes;
    picture.iWidth = card.width();
    picture.iHeight = card.height();
    picture.iStride = iStride;
    picture.iX = rc.iLeft;
    picture.iY = rc.iTop;
    picture.iSourceWidth = 1920;
    picture.iSourceHeight = 1080;
    pWnd->GetSurface()->Present(picture);
}

// A top-level window of the tab's size holding the tab.
class CPreviewShot : public CDialog {
public:
    explicit CPreviewShot(int iLayout) : CDialog(0, nullptr, QSize(kTabWidth, kTabHeight)), m_iLayout(iLayout) {}

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        MoveWindow(0, 0, kTabWidth, kTabHeight);
        if (!m_page.Create(this))
            return true;
        m_page.MoveWindow(0, 0, kTabWidth, kTabHeight);
        m_page.ShowWindow(SW_SHOW);
        CVideoWnds* pGrid = m_page.GetVideoWnds();
        if (!pGrid)
            return true;
        pGrid->SetLayout(m_iLayout);
        pGrid->SetWindowFocus(0, true);
        if (m_iLayout == 1) {
            // The faces the single-layout button gives the two layout buttons.
            m_page.GetToolbarButton(CDialogMainPreview::kIdSingle)->SetSkin(SkinPath("2-preview\\", "single-screen-sel.jpg"));
            m_page.GetToolbarButton(CDialogMainPreview::kIdQuarter)->SetSkin(SkinPath("2-preview\\", "quarter_screen.jpg"));
        }
        const bool bCn = GetLanguage() == kLanguageChinese;
        static const char* const aCn[] = {"一号阶梯教室", "二号阶梯教室", "物理实验室", "报告厅"};
        static const char* const aEn[] = {"Lecture hall A", "Lecture hall B", "Physics lab", "Auditorium"};
        for (int i = 0; i < 4; ++i) {
            auto pCamera = std::make_unique<CameraInfo>();
            InitCameraInfo(*pCamera);
            pCamera->lCameraID = 52001 + i;
            pCamera->lAppCamID = 1001 + i;
            SetCameraText(pCamera->szName, bCn ? aCn[i] : aEn[i]);
            auto pDevice = std::make_unique<Device>();
            pDevice->setCamera(pCamera.get());
            GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(pCamera.get()));
            m_vecCameras.push_back(std::move(pCamera));
            m_vecDevices.push_back(std::move(pDevice));
        }
        CDlgMainPreviewDeviceList& list = m_page.GetDeviceList();
        list.SelectCamRow(list.GetList(), 1001);
        const int iPictures = m_iLayout == 1 ? 1 : 3;   // the last quarter cell stays empty
        for (int i = 0; i < iPictures; ++i)
            _present_test_card(pGrid->GetCell(i), i, bCn ? QString::fromUtf8(aCn[i]) : QString::fromLatin1(aEn[i]));
        return true;
    }

private:
    int m_iLayout;
    // The cameras outlive the tab that lists them (members go in reverse order).
    std::vector<std::unique_ptr<CameraInfo>> m_vecCameras;
    std::vector<std::unique_ptr<Device>> m_vecDevices;
    CDialogMainPreview m_page;
};

std::unique_ptr<CWnd> _preview(int iLang, int iLayout)
{
    SetLanguage(iLang);
    UseStandInCameraLib();
    auto pWnd = std::make_unique<CPreviewShot>(iLayout);
    if (!pWnd->Create(nullptr))
        return nullptr;
    return pWnd;
}

}  // namespace

bool RegisterPreviewScreens()
{
    static const bool s_bDone = [] {
        RegisterScreen("preview", [](int iLang) { return _preview(iLang, 2); });
        RegisterScreen("preview-one", [](int iLang) { return _preview(iLang, 1); });
        return true;
    }();
    return s_bDone;
}
