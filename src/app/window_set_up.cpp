#include "window_set_up.h"

#include "appearance.h"
#include "dialog_text.h"
#include "program_identity.h"
#include "twips.h"
#include "window_system.h"

#include <QApplication>
#include <QWidget>

namespace huewright {

namespace {

// A window's own background goes to the palette of its class, once, not to each window.
// A palette set on a widget is copied anew for it and for each of its children, each
// copy with a new key; the style keeps what it draws in Qt's pixmap cache under the
// palette's key, so a window built anew at every opening would fill the cache with
// pictures that no later opening finds. Every window of the class shares the class's
// palette, and with it what the style has cached for it.
void GiveClassBackground(const QWidget *window, const QColor &colour)
{
    const char *className = window->metaObject()->className();
    if (QApplication::palette(className).color(QPalette::Window) == colour)
        return;
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, colour);
    // No role marked as set: the window and its children take the palette as it is, as
    // they take the application's own, without copies of their own.
    palette.setResolveMask(0);
    QApplication::setPalette(palette, className);
}

}  // namespace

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
        GiveClassBackground(window, ToQColor(*layout.background));
    PrepareTopLevel(window);
}

}  // namespace huewright
