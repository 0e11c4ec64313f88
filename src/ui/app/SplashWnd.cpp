#include "app/SplashWnd.h"

#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QString::number(IDD_SPLASH));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* picture = new QLabel(this);
    picture->setObjectName(QString::number(IDB_SPLASH));
    picture->setPixmap(ResourcePicture(IDB_SPLASH, QSize(490, 100)));
    picture->setScaledContents(true);
    layout->addWidget(picture);
    setStyleSheet(QStringLiteral("CSplashWnd { background: #0d1426; border: 1px solid #55607a; }"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(492, 102);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - rect().center());
    }
}
