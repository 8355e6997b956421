#include "program_identity.h"

#include <QApplication>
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

QIcon ProgramIcon() { return QIcon(QPixmap(huewright_xpm)); }

}  // namespace huewright
