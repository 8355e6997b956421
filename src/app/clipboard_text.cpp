#include "clipboard_text.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

namespace huewright {
namespace {

// How long a copy keeps trying, and the pause between two tries, in milliseconds.
constexpr int kPatience = 1000;
constexpr unsigned long kPause = 50;

}  // namespace

bool PutTextOnClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QDeadlineTimer patience(kPatience);
    clipboard->clear();
    for (;;) {
        clipboard->setText(text);
        if (clipboard->text() == text)
            return true;
        if (patience.hasExpired())
            return false;
        QThread::msleep(kPause);
    }
}

}  // namespace huewright
