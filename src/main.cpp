#include "app/MainFrame.h"
#include "app/TarvoApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    // The desktop entry an installation gives the program: a desktop on
    // Wayland finds the program's icon and menu entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvex.Tarvolin"));
    // The program ends when its main window closes, not when the last
    // top-level window (a help window, say) does.
    QApplication::setQuitOnLastWindowClosed(false);
    CTarvoApp app;
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 0;
    }
    QObject::connect(app.MainFrame(), &CMainFrame::frameClosed, &qapp, &QCoreApplication::quit, Qt::QueuedConnection);
    const int result = qapp.exec();
    app.ExitInstance();
    return result;
}
