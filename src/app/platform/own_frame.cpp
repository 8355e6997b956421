/*
 * Draws a window's frame inside its own client area: the window becomes frameless, a title bar is
 * laid along its top edge and the contents move down by the bar's height. DrawOwnFrame arranges
 * this once, before the window is shown. From then on TitleBar keeps up by itself, filtering the
 * window's events for resizes, activation and title changes.
 */
#include "own_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace huewright {
namespace {

// The title bar: the icon, the title and a close button over the window's full width,
// in the colours of a selection while the window is active, in grey while it is not.
class TitleBar : public QWidget {
public:
    explicit TitleBar(QWidget *window) : QWidget(window), window_(window)
    {
        setObjectName("ownTitleBar");
        setAutoFillBackground(true);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 2, 2, 2);
        row->setSpacing(4);

        auto *icon = new QLabel(this);
        icon->setPixmap(window->windowIcon().pixmap(16, 16));
        row->addWidget(icon);

        title_ = new QLabel(window->windowTitle(), this);
        title_->setObjectName("ownTitle");
        QFont bold = title_->font();
        bold.setBold(true);
        title_->setFont(bold);
        row->addWidget(title_, 1);

        auto *close = new QToolButton(this);
        close->setObjectName("ownClose");
        close->setAccessibleName("Close");
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, window));
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        connect(close, &QToolButton::clicked, window, &QWidget::close);
        row->addWidget(close);

        // At least 22 pixels: a hint of 19 gives 22, one of 27 stays 27. Fixing it here lets
        // DrawOwnFrame read the height before any layout has run.
        setFixedHeight(qMax(22, sizeHint().height()));
        window->installEventFilter(this);
        Paint();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(0, 0, window_->width(), height());
            break;
        case QEvent::ActivationChange:
            Paint();
            break;
        case QEvent::WindowTitleChange:
            title_->setText(window_->windowTitle());
            break;
        default:
            break;
        }
        // The bar only watches; returning true would keep the event from the window itself.
        return false;
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The window system carries out the move, as a Wayland client cannot place its own window.
        // Presses on the labels arrive here too, since a plain QLabel ignores them.
        if (event->button() == Qt::LeftButton && window_->windowHandle())
            window_->windowHandle()->startSystemMove();
    }

private:
    void Paint()
    {
        const bool active = window_->isActiveWindow();
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colours.color(active ? QPalette::Highlight : QPalette::Mid));
        colours.setColor(QPalette::WindowText,
                         colours.color(active ? QPalette::HighlightedText : QPalette::WindowText));
        setPalette(colours);
    }

    QWidget *window_;
    QLabel *title_;
};

}  // namespace

void DrawOwnFrameWhereNeeded(QWidget *window)
{
    if (ProgramDrawsFrames())
        DrawOwnFrame(window);
}

void DrawOwnFrame(QWidget *window)
{
    // The frame's hints go: with them Qt keeps no frameless window.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    auto *bar = new TitleBar(window);
    const int height = bar->height();
    if (window->layout()) {
        // The widget's own margin, which a layout's menu bar keeps below too.
        QMargins margins = window->contentsMargins();
        margins.setTop(margins.top() + height);
        window->setContentsMargins(margins);
    } else {
        // The bar is itself a direct child and must stay at the top; child windows such as dialogs
        // have positions on the screen, not in this window.
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child != bar && !child->isWindow())
                child->move(child->pos() + QPoint(0, height));
        // With a bar of 22, a 300 x 200 window becomes 300 x 222 and a child at y 10 moves to y
        // 32.
        window->setFixedSize(window->width(), window->height() + height);
    }
    // A hidden window gets its resize event only when shown, so the bar's first width is set
    // directly.
    bar->setGeometry(0, 0, window->width(), height);
    bar->raise();
}

}  // namespace huewright
