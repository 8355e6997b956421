#include "program_identity.h"

#include "dialog_text.h"

#include <QApplication>
#include <QWidget>
#include <QPixmap>

// The icon is compiled in: an XPM file is C source, and reading it from memory needs
// no image reader or plugin at start-up.
#include "resources/huewright.xpm"

namespace huewright {

void IdentifyApplication()
{
    QApplication::setApplicationName(kApplicationName);
    QApplication::setApplicationVersion(kApplicationVersion);
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    QApplication::setWindowIcon(ProgramIcon());
}

void SetUpWindow(QWidget *window, const char *name, const char *caption, Qt::WindowFlags extraFlags)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setFont(DialogFont());
    window->setWindowIcon(ProgramIcon());
    window->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | extraFlags);
}

QIcon ProgramIcon() { return QIcon(QPixmap(huewright_xpm)); }

}  // namespace huewright
