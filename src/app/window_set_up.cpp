#include "window_set_up.h"

#include "appearance.h"
#include "dialog_text.h"
#include "program_identity.h"
#include "twips.h"
#include "window_system.h"

#include <QWidget>

namespace huewright {

void SetUpTopLevel(QWidget *window, const TopLevelLayout &layout)
{
    window->setObjectName(layout.name);
    window->setWindowTitle(layout.caption);
    window->setFont(DialogFont());
    window->setWindowIcon(ProgramIcon());
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | layout.kind;
    if (layout.contextHelpButton)
        flags |= Qt::WindowContextHelpButtonHint;
    window->setWindowFlags(flags);
    window->setFixedSize(TwipsToPixels(layout.clientWidth), TwipsToPixels(layout.clientHeight));
    if (layout.background)
        SetColour(window, QPalette::Window, ToQColor(*layout.background));
    PrepareTopLevel(window);
}

}  // namespace huewright
