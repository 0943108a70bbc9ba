// The yardstick of scripts/startup-time: a bare Qt program that shows one window of the login
// window's size and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(380, 520);
    window.show();
    return QApplication::exec();
}
