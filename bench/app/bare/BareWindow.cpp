// The yardstick of the start-up benchmark: a bare Qt program that shows an
// empty maximised window and quits as soon as it is shown, first writing a
// byte to the descriptor that ZENTROBALT_QUIT_WHEN_READY names (as the main
// program does).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.showMaximized();
    QTimer::singleShot(0, &app, [] {
        const char* probe = std::getenv("ZENTROBALT_QUIT_WHEN_READY");
        const int descriptor = probe ? std::atoi(probe) : -1;
        if (descriptor > 2)
            [[maybe_unused]] const auto written = ::write(descriptor, "r", 1);
        QApplication::quit();
    });
    return QApplication::exec();
}
