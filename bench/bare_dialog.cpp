// The baseline of the start-up benchmark: the least a Qt Widgets program does to put
// a dialog on the screen. It is built in the same tree, with the same compiler, flags
// and Qt as the program, so the two start-up figures differ by the program's own work.

#include <QApplication>
#include <QDialog>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    dialog.show();
    return application.exec();
}
