#include "topic_popup.h"

#include "accessible_roles.h"
#include "popup_shadow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QWhatsThis>

#include <algorithm>
#include <cmath>

namespace huewright {
namespace {

// The text's distance from the box's edges.
constexpr int kSideMargin = 12;
constexpr int kTopMargin = 8;
// Where the window system casts no shadow under pop-ups, the box reaches this much further
// beyond the text on the right and at the bottom, and keeps that far from the screen's edge.
constexpr int kShadowRoom = 6;
// The pop-up goes beside the control only where it is more than this taller (wider)
// than the control; else it goes at the position asked for.
constexpr int kLargerThanControl = 16;
// Its distance from the control below it, and from the position asked for.
constexpr int kGap = 2;
// It goes above the control when less than this would be left below it.
constexpr int kRoomBelow = 10;

// Lays the text out at the width QTextDocument::adjustSize() gives it, chosen as it
// chooses it, and returns its size there. adjustSize() lays the whole text out again for
// every width it tries, even the width it already has (a long topic is 80 'x' wide at
// each of its first three tries), and then once more at the width its lines took. Here
// each width is laid out once, and the text is not laid out again at the width its lines
// took, where it would break into the same lines.
QSizeF FitWidth(QTextDocument &text)
{
    const auto intSqrt = [](qreal n) { return static_cast<int>(std::sqrt(static_cast<double>(static_cast<uint>(n)))); };
    const auto layOut = [&text](qreal width) {
        if (text.textWidth() != width)
            text.setTextWidth(width);
        return text.size();
    };
    const int widest = QFontMetrics(text.defaultFont()).horizontalAdvance(u'x') * 80;
    QSizeF size = layOut(widest);
    if (size.width() != 0) {
        int width = intSqrt(5 * size.height() * size.width() / 3);
        size = layOut(std::min(width, widest));
        if (width * 3 < 5 * size.height()) {
            width = intSqrt(2 * size.height() * size.width());
            size = layOut(std::min(width, widest));
        }
    }
    // The lines are as wide as the widest of them at most, so that narrowing the text to
    // that width breaks none of them anew: only the width changes.
    return {text.idealWidth(), size.height()};
}

// The pop-up on the screen, if any.
QPointer<TopicPopup> &Shown()
{
    static QPointer<TopicPopup> shown;
    return shown;
}

}  // namespace

TopicPopup::TopicPopup(const QString &richText)
    : QWidget(nullptr, Qt::Popup), shadowRoom_(SystemCastsPopupShadows() ? 0 : kShadowRoom)
{
    setObjectName(QStringLiteral("topicPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoSystemBackground);  // paintEvent() covers every pixel
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    SetAccessibleRole(this, QAccessible::ToolTip);
    ensurePolished();  // the font a style sheet gives it, before it is measured
    text_.setUndoRedoEnabled(false);
    text_.setDefaultFont(QApplication::font(this));
    text_.setHtml(richText);
    setAccessibleName(text_.toPlainText());
    // Each block keeps the glyphs it was shaped into: without that, every layout below
    // and every paint shapes the whole text anew.
    for (QTextBlock block = text_.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    const QSize textSize = FitWidth(text_).toSize();
    resize(textSize.width() + 2 * kSideMargin + shadowRoom_, textSize.height() + 2 * kTopMargin + shadowRoom_);
}

void TopicPopup::Show(const QString &richText, QWidget *control, QPoint where)
{
    QWhatsThis::leaveWhatsThisMode();
    if (richText.isEmpty())
        return;
    delete Shown();
    auto *popup = new TopicPopup(richText);
    Shown() = popup;
    popup->Place(control, where);
    popup->show();
    popup->grabKeyboard();
}

// Centred below a control it is wider than, else centred on the position asked for;
// above the control where the screen ends below it, and moved in from any edge of the
// screen it would cross.
void TopicPopup::Place(const QWidget *control, QPoint where)
{
    const QScreen *screen = control ? control->screen() : QGuiApplication::screenAt(where);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QRect beside = control ? QRect(control->mapToGlobal(QPoint(0, 0)), control->size()) : QRect();
    const int areaRight = area.x() + area.width();
    const int areaBottom = area.y() + area.height();

    int x = where.x() - width() / 2;
    if (control && width() > beside.width() + kLargerThanControl)
        x = beside.x() + beside.width() / 2 - width() / 2;
    if (x + width() + shadowRoom_ > areaRight)
        x = (control ? std::min(areaRight, beside.x() + beside.width()) : areaRight) - width();
    x = std::max(x, area.x());

    int y = where.y();
    if (control && height() > beside.height() + kLargerThanControl) {
        y = beside.y() + beside.height() + kGap;
        if (y + height() + kRoomBelow > areaBottom)
            y = beside.y() + kGap - shadowRoom_ - height();
    }
    y += kGap;
    if (y + height() + shadowRoom_ > areaBottom)
        y = (control ? std::min(areaBottom, beside.y() + beside.height()) : areaBottom) - height();
    y = std::max(y, area.y());
    move(x, y);
}

// A button pressed anywhere but on the pop-up with the left button closes it at once,
// and the press goes no further; a press on it closes it when the button is let go.
void TopicPopup::mousePressEvent(QMouseEvent *event)
{
    pressed_ = true;
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        close();
}

void TopicPopup::mouseReleaseEvent(QMouseEvent *)
{
    if (pressed_)
        close();
}

// A key held down since before it opened repeats: that is no new key.
void TopicPopup::keyPressEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        close();
}

// A box in the tool-tip colours with a dark line inside its edge, and the text in it.
void TopicPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(palette().toolTipText(), 0));
    painter.setBrush(palette().toolTipBase());
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box.adjusted(1, 1, -1, -1));
    if (shadowRoom_ == 0) {
        // Under the system's shadow every other pixel of the right and bottom edges, from
        // the seventh on, is in the shadow's colour.
        painter.setPen(palette().shadow().color());
        const int right = width() - 1;
        const int bottom = height() - 1;
        for (int y = 7; y < bottom; y += 2)
            painter.drawPoint(right, y);
        for (int x = bottom % 2 ? right : right - 1; x >= 6; x -= 2)
            painter.drawPoint(x, bottom);
    }

    const QRect textArea = rect().adjusted(kSideMargin, kTopMargin, -kSideMargin, -kTopMargin);
    painter.translate(textArea.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), textArea.size()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setBrush(QPalette::Text, palette().toolTipText());
    text_.documentLayout()->draw(&painter, context);
}

}  // namespace huewright
