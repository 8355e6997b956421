// The About window's openings against their floor: a Qt dialog with one line of text
// and an OK button, opened from the same main window in the same way. Each opening is
// timed from the request (the window built, shown modally) to the end of its first
// frame: the zero-time timer that the window's first exposure posts runs once that
// exposure has been painted and flushed. The window is then closed, untimed, and the
// main window asks for its activation back, as it does after its About window.
//
//   huewright_bench_about about|floor [OPENINGS]   (default 1)
//
// prints each opening's time in ms on a line of its own: the first is the first opening
// in a process, the others repeat openings. bench/startup.sh runs it on its X server.

#include "frm_about.h"
#include "frm_main.h"
#include "start_up_style.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Calls back once, after the dialog's window is first exposed and that exposure handled.
class FirstFrame : public QObject {
public:
    FirstFrame(QDialog *dialog, std::function<void()> done) : dialog_(dialog), done_(std::move(done))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen_ && event->type() == QEvent::Expose && watched == dialog_->windowHandle()) {
            seen_ = true;
            QTimer::singleShot(0, this, done_);
        }
        return false;
    }

private:
    QDialog *dialog_;
    std::function<void()> done_;
    bool seen_ = false;
};

std::unique_ptr<QDialog> Floor(QWidget *parent)
{
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(QStringLiteral("A colour chooser for web pages"), dialog.get()));
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog.get());
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    layout->addWidget(ok);
    return dialog;
}

// Lets the event loop run, without spinning, for at least the given time and until the
// window is active again (at most two seconds).
void Settle(QWidget *window, int leastMs)
{
    QElapsedTimer settle;
    settle.start();
    do {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    } while ((QApplication::activeWindow() != window || settle.elapsed() < leastMs) && settle.elapsed() < 2000);
}

double OpenOnce(QWidget *main, bool about)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QDialog> dialog = about ? std::make_unique<frmAbout>(main) : Floor(main);
    double ms = -1;
    const FirstFrame watch(dialog.get(), [&] {
        ms = double(clock.nsecsElapsed()) / 1e6;
        dialog->done(QDialog::Accepted);
    });
    dialog->exec();
    dialog.reset();
    // As the main window does once its About window has closed.
    main->activateWindow();
    Settle(main, 50);
    return ms;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    huewright::UseProgramStyle();
    const bool about = argc > 1 && std::strcmp(argv[1], "about") == 0;
    const int openings = argc > 2 ? std::atoi(argv[2]) : 1;
    if (argc < 2 || (!about && std::strcmp(argv[1], "floor") != 0) || openings < 1) {
        std::fprintf(stderr, "usage: %s about|floor [OPENINGS]\n", argv[0]);
        return 2;
    }
    frmMain main;
    main.show();
    Settle(&main, 200);
    for (int i = 0; i < openings; ++i)
        std::printf("%.3f\n", OpenOnce(&main, about));
    return 0;
}
