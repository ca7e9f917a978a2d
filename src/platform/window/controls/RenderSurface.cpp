#include "platform/window/controls/RenderSurface.h"

#include "platform/window/Wnd.h"

#include <QEvent>
#include <QImage>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

CRenderSurface::CRenderSurface(CWnd* pHost) : QWidget(pHost != nullptr ? pHost->GetWidget() : nullptr)
{
    _init(pHost != nullptr ? static_cast<void*>(pHost->GetSafeHwnd()) : nullptr);
}

CRenderSurface::CRenderSurface(QWidget* pParent, void* hHandle) : QWidget(pParent)
{
    _init(hHandle);
}

void CRenderSurface::_init(void* hHandle)
{
    m_hHandle = hHandle;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    if (QWidget* pParent = parentWidget()) {
        setGeometry(pParent->rect());
        pParent->installEventFilter(this);
    }
    m_iWidth.store(width());
    m_iHeight.store(height());
    lower();  // the window's own controls stay above the picture
    show();
    if (m_hHandle != nullptr) {
        media::RegisterVideoSurface(m_hHandle, this);
    }
}

CRenderSurface::~CRenderSurface()
{
    // After this no decoder thread reaches us; repaints still posted die with the object.
    if (m_hHandle != nullptr) {
        media::UnregisterVideoSurface(m_hHandle, this);
    }
}

void CRenderSurface::SetOverlayPainter(std::function<void(QPainter&)> fnPaint)
{
    m_fnOverlay = std::move(fnPaint);
    update();
}

bool CRenderSurface::HasPicture() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_picture.pPixels != nullptr;
}

void CRenderSurface::Present(const media::CVideoPicture& picture)
{
    if (picture.pPixels == nullptr || picture.iWidth <= 0 || picture.iHeight <= 0 ||
        picture.iStride < picture.iWidth * 4) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_picture = picture;
    }
    m_nPresented.fetch_add(1);
    _post_repaint();
}

void CRenderSurface::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_picture.pPixels == nullptr) {
            return;
        }
        m_picture = media::CVideoPicture{};
    }
    _post_repaint();
}

void CRenderSurface::GetSize(int& iWidth, int& iHeight) const
{
    iWidth = m_iWidth.load();
    iHeight = m_iHeight.load();
}

void CRenderSurface::_post_repaint()
{
    if (m_bRepaintPosted.exchange(true)) {
        return;  // one repaint is on its way; it paints whatever is newest then
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bRepaintPosted.store(false);
            _follow_picture_rect();
            update(m_rcShown.isEmpty() ? rect() : m_rcShown);
        },
        Qt::QueuedConnection);
}

void CRenderSurface::_follow_picture_rect()
{
    QRect rc;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_picture.pPixels != nullptr) {
            rc = QRect(m_picture.iX, m_picture.iY, m_picture.iWidth, m_picture.iHeight) & rect();
        }
    }
    if (rc == m_rcShown) {
        return;
    }
    // What the old rectangle covered and the new one does not is the window's again.
    if (QWidget* pParent = parentWidget(); pParent != nullptr && !m_rcShown.isEmpty()) {
        pParent->update(QRegion(m_rcShown.translated(pos())).subtracted(QRegion(rc.translated(pos()))));
    }
    m_rcShown = rc;
    if (rc.isEmpty()) {
        clearMask();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        setMask(QRegion(rc));
    }
}

void CRenderSurface::paintEvent(QPaintEvent* /*pEvent*/)
{
    media::CVideoPicture picture;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        picture = m_picture;  // shares the pixels; the decoder thread may present the next meanwhile
    }
    QPainter painter(this);
    if (picture.pPixels != nullptr) {
        const QRect rcPicture(picture.iX, picture.iY, picture.iWidth, picture.iHeight);
        if (!m_rcShown.isEmpty() && !rcPicture.contains(m_rcShown)) {
            // A picture of another rectangle came after the mask was set: the part of the mask it
            // leaves open is painted dark until the next repaint moves the mask.
            painter.fillRect(m_rcShown, Qt::black);
        }
        const QImage image(picture.pPixels.get(), picture.iWidth, picture.iHeight, picture.iStride,
                           QImage::Format_RGB32);
        painter.drawImage(rcPicture.topLeft(), image);
        ++m_nPainted;
    } else if (!m_rcShown.isEmpty()) {
        painter.fillRect(m_rcShown, Qt::black);   // cleared after the mask was set; the next repaint lifts it
    }
    if (m_fnOverlay) {
        m_fnOverlay(painter);
    }
}

void CRenderSurface::resizeEvent(QResizeEvent* pEvent)
{
    m_iWidth.store(pEvent->size().width());
    m_iHeight.store(pEvent->size().height());
    QWidget::resizeEvent(pEvent);
    _follow_picture_rect();
}

bool CRenderSurface::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A window resized while hidden gets no resize event (the window layer reports that size by a
    // size message alone), so the surface takes the window's size again when the window shows.
    if (pWatched == parentWidget() && (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::Show)) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
