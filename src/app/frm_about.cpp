#include "frm_about.h"

#include "about_window_layout.h"
#include "accessible_roles.h"
#include "centre_on_screen.h"
#include "dialog_text.h"
#include "own_frame.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace huewright;
namespace A = huewright::about_layout;

namespace {

// The picture box: shows its bitmap unscaled from the top-left corner, on the window's
// grey, clipped to the box. It takes the focus by Tab like any picture box.
class PictureBox : public QWidget {
public:
    PictureBox(const QString &file, QWidget *parent) : QWidget(parent), picture_(file)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
};

// The labels' captions in their order, one line each; the title's two labels are one line.
QString WholeText()
{
    QString text;
    bool afterTitle = false;
    for (const A::LabelLayout &entry : A::kLabels) {
        if (!text.isEmpty())
            text += afterTitle && entry.title ? u' ' : u'\n';
        text += QString::fromUtf8(entry.caption);
        afterTitle = entry.title;
    }
    return text;
}

}  // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    SetUpTopLevel(this, A::kWindow);

    auto *ok = new QPushButton(A::kOk.content, this);
    ok->setObjectName(A::kOk.name);
    ok->setAccessibleName(A::kOk.spokenName);
    ok->setGeometry(ToPixels(A::kOk.box));
    WidenToFit(ok);
    events_.MoveFocusOnAccessKey(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *picture = new PictureBox(A::kPicture.content, this);
    picture->setObjectName(A::kPicture.name);
    SetAccessibleRole(picture, QAccessible::Graphic);
    picture->setAccessibleName(A::kPicture.spokenName);
    picture->setGeometry(ToPixels(A::kPicture.box));
    // Enter elsewhere presses OK, the dialog's auto-default button; not on the picture.
    events_.IgnoreEnter(picture);
    events_.IgnoreEscape(this);

    QFont titleFont = font();
    titleFont.setPointSizeF(A::kTitlePointSize);
    titleFont.setBold(true);
    for (const A::LabelLayout &entry : A::kLabels) {
        auto *label = new QLabel(entry.caption, this);
        label->setObjectName(entry.name);
        label->setGeometry(ToPixels(entry.box));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        if (entry.title)
            label->setFont(titleFont);
        WidenToFit(label);
    }

    // A screen reader reads only some of the labels as the window opens (Orca leaves out
    // those of fewer than three words, the address among them); the window's description
    // holds its whole text, in reading order. Each label is the window's own label, so
    // that a reader reads that description as the window's text and not also the labels
    // it takes for loose text, which would say most of it twice.
    setAccessibleDescription(WholeText());
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        label->setBuddy(this);

    setTabOrder(ok, picture);
    setTabOrder(picture, ok);
    ok->setFocus(Qt::OtherFocusReason);
    DrawOwnFrameWhereNeeded(this);
    CentreOnScreen(this);
}
