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
    for (int size : {48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/huewright-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace huewright
