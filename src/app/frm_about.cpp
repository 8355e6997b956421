#include "frm_about.h"

#include "centre_on_screen.h"
#include "dialog_text.h"
#include "program_identity.h"
#include "twips.h"
#include "window_system.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace huewright;

namespace {

const QColor kGround(192, 192, 192);

// The picture box: shows its bitmap unscaled from the top-left corner, on its own grey,
// clipped to the box. It takes the focus by Tab like any picture box, and swallows
// Enter so that it does not reach the dialog's buttons.
class PictureBox : public QWidget {
public:
    PictureBox(const QString &file, QWidget *parent) : QWidget(parent), picture_(file)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kGround);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
        else
            QWidget::keyPressEvent(event);
    }

private:
    QPixmap picture_;
};

struct AboutLabel {
    const char *name;
    const char *caption;
    TwipsBox box;
    bool title;  // the two-line title to the right of the picture
};

constexpr AboutLabel kLabels[] = {
    {"Label1", "The", {2040, 240, 1935, 375}, true},
    {"Label5", "Huewright v1.0", {2040, 600, 1935, 375}, true},
    {"Label2", "Developed for use with the Tagora only", {240, 1080, 3855, 255}, false},
    {"Label3", "Written by the Huewright developers", {240, 1320, 3855, 255}, false},
    {"Label4", "Free software under the MIT licence", {480, 1680, 3255, 255}, false},
};

}  // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    SetUpWindow(this, "frmAbout", "About the Huewright v1.0", Qt::Dialog);
    setFixedSize(TwipsToPixels(4230), TwipsToPixels(2730));
    QPalette p = palette();
    p.setColor(QPalette::Window, kGround);
    setPalette(p);
    PrepareTopLevel(this);

    auto *ok = new QPushButton("&OK", this);
    ok->setObjectName("cmdOK");
    ok->setAccessibleName("OK");
    ok->setGeometry(ToPixels({1560, 2040, 1215, 495}));
    events_.MoveFocusOnAccessKey(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *picture = new PictureBox(":/about-picture.bmp", this);
    picture->setObjectName("Picture1");
    picture->setAccessibleName("Tagora");
    picture->setGeometry(ToPixels({480, 240, 1470, 735}));

    QFont titleFont = font();
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    for (const AboutLabel &entry : kLabels) {
        auto *label = new QLabel(entry.caption, this);
        label->setObjectName(entry.name);
        label->setGeometry(ToPixels(entry.box));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        if (entry.title)
            label->setFont(titleFont);
        WidenToFit(label);
    }

    setTabOrder(ok, picture);
    setTabOrder(picture, ok);
    ok->setFocus(Qt::OtherFocusReason);
    CentreOnScreen(this);
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;  // no cancel button: Escape leaves the window open
    QDialog::keyPressEvent(event);
}
