// The yardstick of the start-up benchmark: a bare Qt program that shows an
// empty maximised window and, with the main program's probe, quits once it
// is painted on the screen.
#include "app/program/ReadyProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.showMaximized();
    zb::ReadyProbe::Watch(window);
    return QApplication::exec();
}
