#include "Supporting Files/ApplicationRelaunch.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

// The program's own restart, as the logout button runs it, in a program that shows nothing: it
// starts the stand-in named by its argument again through ApplicationRelaunch and ends. The run
// command's tests start it from their stand-in program.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: relaunch_probe <program to start again>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[1]);
    // From the event loop, as the logout button does.
    QTimer::singleShot(0, &app, [program] {
        if (!ApplicationRelaunch::relaunch(0.2, nullptr, program)) {
            std::fprintf(stderr, "relaunch probe: the restart did not start\n");
            QCoreApplication::exit(1);
        }
    });
    return QCoreApplication::exec();
}
