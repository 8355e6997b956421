#include "dialog_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace huewright {

// "MS Sans Serif" 8, the face every Windows dialog of its time was drawn in. Windows
// ships it as a bitmap font, which Qt cannot show at 8 point (it takes the next bitmap
// up); there its TrueType successor "Microsoft Sans Serif" stands in, as it does in
// Windows' own dialogs since Windows 2000, then Tahoma, the face of later dialogs.
QFont DialogFont()
{
    QStringList families;
    if (QFontDatabase::isSmoothlyScalable(QStringLiteral("MS Sans Serif")))
        families << QStringLiteral("MS Sans Serif");
    families << QStringLiteral("Microsoft Sans Serif") << QStringLiteral("Tahoma");
    QFont font;
    font.setFamilies(families);
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace huewright
