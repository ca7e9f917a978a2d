/*
 * Wraps a QLineEdit subclass that paints an optional frame picture under its text. Setters store
 * into members and call _apply_look, which pushes every member to the widget, so values set before
 * creation are applied in OnCreate. OnCreate also installs a validator that asks the virtual
 * AcceptsText, and forwards every textChanged to the parent as EN_CHANGE.
 */
#include "skin/EditBase.h"

#include "platform/image/ImageLoader.h"
#include "platform/window/MessageQueue.h"

#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace {

// Built from the red, green and blue parts only, so 0xF2F2F2 with a zero top byte comes out
// opaque.
QColor _color(QRgb clr) { return QColor(qRed(clr), qGreen(clr), qBlue(clr)); }

// Lets through only what the owning box accepts.
class CEditValidator : public QValidator {
public:
    explicit CEditValidator(QObject* pParent) : QValidator(pParent) {}
    State validate(QString& strInput, int&) const override
    {
        // With no function set everything is accepted; Invalid makes Qt refuse the typed or pasted
        // change.
        return m_fnAccepts && !m_fnAccepts(strInput) ? Invalid : Acceptable;
    }
    std::function<bool(const QString&)> m_fnAccepts;
};

}  // namespace

// The Qt edit behind the box: paints the frame picture, then the text without a frame of its own.
class CEditBaseWidget : public QLineEdit {
public:
    explicit CEditBaseWidget(QWidget* pParent) : QLineEdit(pParent)
    {
        setFrame(false);
        setAutoFillBackground(false);
        setTextMargins(4, 0, 4, 0);
    }
    QImage m_imgFrame;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The picture is stretched over the whole widget first, then QLineEdit paints its text on
        // top.
        if (!m_imgFrame.isNull()) {
            QPainter painter(this);
            painter.drawImage(rect(), m_imgFrame);
        }
        QLineEdit::paintEvent(e);
    }
};

QWidget* CEditBase::CreateWidget(QWidget* pParent) { return new CEditBaseWidget(pParent); }

void CEditBase::OnCreate()
{
    auto* pEdit = dynamic_cast<CEditBaseWidget*>(GetWidget());
    // A widget not made by CreateWidget gets no validator, no change forwarding and no look.
    if (!pEdit)
        return;
    auto* pValidator = new CEditValidator(pEdit);
    pValidator->m_fnAccepts = [this](const QString& s) { return AcceptsText(s); };
    pEdit->setValidator(pValidator);
    // textChanged also fires for SetText, so changes made by code reach the parent as EN_CHANGE
    // too.
    QObject::connect(pEdit, &QLineEdit::textChanged, [this](const QString&) {
        CWnd* pParent = GetParent();
        if (pParent && pParent->GetSafeHwnd())
            ::SendMessage(pParent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE),
                          HwndToLParam(GetSafeHwnd()));
    });
    _apply_look();
}

void CEditBase::_apply_look()
{
    auto* pEdit = dynamic_cast<CEditBaseWidget*>(GetWidget());
    if (!pEdit)
        return;
    // A limit of 0 maps to 32767, QLineEdit's own default.
    pEdit->setMaxLength(m_iLimit > 0 ? m_iLimit : 32767);
    pEdit->setReadOnly(m_bReadOnly);
    pEdit->setEchoMode(m_bPassword ? QLineEdit::Password : QLineEdit::Normal);
    pEdit->m_imgFrame = m_imgFrame;
    QPalette pal = pEdit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    // Read-only text always uses the grey; m_clrText is kept and returns when read-only mode ends.
    pal.setColor(QPalette::Text, _color(m_bReadOnly ? kReadOnlyTextColor : m_clrText));
    pal.setColor(QPalette::Highlight, QColor(25, 158, 216));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pEdit->setPalette(pal);
    pEdit->update();
}

void CEditBase::SetText(const QString& strText)
{
    auto* pEdit = dynamic_cast<QLineEdit*>(GetWidget());
    // Before the widget exists, or off the user-interface thread, the call does nothing and the
    // text is not stored.
    if (!pEdit || !IsUiThread())
        return;
    QString str = strText;
    // Cut first, then checked whole: with limit 5, "123456" becomes "12345", while a CEditInt
    // given "12a" is cleared.
    if (m_iLimit > 0 && str.size() > m_iLimit)
        str.truncate(m_iLimit);
    if (!AcceptsText(str))
        str.clear();
    pEdit->setText(str);
}

QString CEditBase::GetText() const
{
    auto* pEdit = dynamic_cast<QLineEdit*>(GetWidget());
    return pEdit ? pEdit->text() : QString();
}

void CEditBase::SetLimitText(int iChars)
{
    m_iLimit = iChars > 0 ? iChars : 0;
    _apply_look();
}

void CEditBase::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    _apply_look();
}

void CEditBase::SetPassword(bool bMasked)
{
    m_bPassword = bMasked;
    _apply_look();
}

void CEditBase::SetSel(int iStart, int iEnd)
{
    auto* pEdit = dynamic_cast<QLineEdit*>(GetWidget());
    if (!pEdit)
        return;
    const int iLen = int(pEdit->text().size());
    const int iFrom = std::clamp(iStart, 0, iLen);
    // With "abcdef": (2, -1) selects 4 characters from 2; (4, 2) clamps the end up to 4, giving an
    // empty selection.
    const int iTo = iEnd < 0 ? iLen : std::clamp(iEnd, iFrom, iLen);
    pEdit->setSelection(iFrom, iTo - iFrom);
}

QString CEditBase::GetSelectedText() const
{
    auto* pEdit = dynamic_cast<QLineEdit*>(GetWidget());
    return pEdit ? pEdit->selectedText() : QString();
}

void CEditBase::SetTextColor(QRgb clr)
{
    m_clrText = clr;
    _apply_look();
}

void CEditBase::SetFrameImage(const QImage& img)
{
    m_imgFrame = img;
    _apply_look();
}

int CEditBase::SetFrameSkin(const std::string& strSkinPath)
{
    const QImage img = LoadPicture(strSkinPath);
    SetFrameImage(img);
    // The frame is replaced even on failure, so a missing picture removes any earlier frame.
    return img.isNull() ? 1 : 0;
}

bool CEditBase::AcceptsText(const QString&) const { return true; }

bool CEditInt::AcceptsText(const QString& strText) const
{
    for (const QChar ch : strText) {
        // Only ASCII digits pass; an empty text passes too.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}
