// The baseline of the start-up benchmark: the least a Qt Widgets program does to put
// a dialog on the screen. It is built in the same tree, with the same compiler, flags
// and Qt as the program, so the two start-up figures differ by the program's own work.
//
// Built a second time with HUEWRIGHT_WITH_LABEL, the dialog shows one line of text: a
// bare dialog draws none, so it never starts the font machinery (fontconfig, FreeType,
// HarfBuzz) that any window with text pays for.

#include <QApplication>
#include <QDialog>
#ifdef HUEWRIGHT_WITH_LABEL
#include <QLabel>
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
#ifdef HUEWRIGHT_WITH_LABEL
    QLabel label(QStringLiteral("Bare dialog"), &dialog);
#endif
    dialog.show();
    return application.exec();
}
