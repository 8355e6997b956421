#include "program_identity.h"

#include <QApplication>

namespace huewright {

void IdentifyApplication()
{
    QApplication::setApplicationName(kApplicationName);
    QApplication::setApplicationVersion(kApplicationVersion);
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    QApplication::setWindowIcon(ProgramIcon());
}

QIcon ProgramIcon()
{
    QIcon icon(QStringLiteral(":/huewright.xpm"));
    // The window manager is handed every size, so only those a title bar or task
    // switcher shows; the desktop's menus take the larger ones from the icon theme.
    for (int size : {48, 64})
        icon.addFile(QStringLiteral(":/icons/huewright-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace huewright
