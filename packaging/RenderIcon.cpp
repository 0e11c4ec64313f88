// tarvo-render-icon: draws the program's scalable icon as a square PNG of
// the given size, for the icon theme folders of an installation.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int size = args.size() == 4 ? args[2].toInt(&ok) : 0;
    if (!ok || size <= 0) {
        QTextStream(stderr) << "usage: tarvo-render-icon ICON.svg SIZE OUT.png" << Qt::endl;
        return 1;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        QTextStream(stderr) << "tarvo-render-icon: cannot read " << args[1] << Qt::endl;
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    if (!image.save(args[3], "PNG")) {
        QTextStream(stderr) << "tarvo-render-icon: cannot write " << args[3] << Qt::endl;
        return 3;
    }
    return 0;
}
