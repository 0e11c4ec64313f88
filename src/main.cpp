#include "app/TarvoApp.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationName(QStringLiteral("Tarvolin"));
    CTarvoApp app;
    QLabel label(QStringLiteral("Tarvolin\nLines database: %1\nFilters database: %2")
                     .arg(app.LinesDbPath(), app.FiltersDbPath()));
    label.setMargin(24);
    label.show();
    return qapp.exec();
}
