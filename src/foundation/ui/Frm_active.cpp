#include "foundation/ui/Frm_active.h"

#include "foundation/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace velk {

namespace {
QPointer<Frm_active>& theSplash()
{
    static QPointer<Frm_active> s;
    return s;
}
} // namespace

Frm_active::Frm_active(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_active"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("#Frm_active { background: #1f3b5a; } QLabel { color: white; }"));

    ClsAppname app;
    app.GetAppInfo();

    auto* layout = new QVBoxLayout(this);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setAlignment(Qt::AlignCenter);
    // A missing picture leaves the splash without it.
    const QString picture =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("back.jpg"));
    if (QFileInfo::exists(picture)) {
        QPixmap pm(picture);
        if (!pm.isNull())
            m_image->setPixmap(pm.scaled(480, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    layout->addWidget(m_image, 1);

    m_title = new QLabel(app.strAppname, this);
    m_title->setObjectName(QStringLiteral("Labbt"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    m_title->setFont(big);
    layout->addWidget(m_title);

    m_company = new QLabel(app.strCo, this);
    m_company->setObjectName(QStringLiteral("Labgsmc"));
    m_company->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_company);

    auto* version = new QLabel(QStringLiteral("版本 ") + app.strVersion, this);
    version->setObjectName(QStringLiteral("Labbb"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* wait = new QLabel(QStringLiteral("正在启动，请稍候……"), this);
    wait->setObjectName(QStringLiteral("Labts"));
    wait->setAlignment(Qt::AlignCenter);
    layout->addWidget(wait);

    resize(520, 360);
}

Frm_active* Frm_active::showSplash()
{
    if (!theSplash())
        theSplash() = new Frm_active;
    Frm_active* s = theSplash();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        s->move(r.x() + (r.width() - s->width()) / 2, r.y() + (r.height() - s->height()) / 2);
    }
    s->show();
    s->raise();
    return s;
}

void Frm_active::closeSplash()
{
    // A closed splash is gone for good: the next login shows a new one.
    if (Frm_active* s = theSplash().data()) {
        theSplash().clear();
        s->close();
    }
}

Frm_active* Frm_active::current() { return theSplash(); }

} // namespace velk
