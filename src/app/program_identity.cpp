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

// Made once and kept as the application's icon: each icon has a key of its own, under
// which Qt caches the sizes it draws of it, so a new icon for every window would fill
// Qt's pixmap cache with sizes that no later window finds.
QIcon ProgramIcon()
{
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(QIcon(QPixmap(huewright_xpm)));
    return QGuiApplication::windowIcon();
}

}  // namespace huewright
