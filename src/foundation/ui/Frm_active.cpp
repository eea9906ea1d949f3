#include "foundation/ui/Frm_active.h"

#include "foundation/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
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

// The title in bold, struck twice a pixel apart in the regular face: a bold face of its own
// would be a second large file of Chinese glyphs read for this one line.
class BoldTitle : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return QLabel::sizeHint() + QSize(1, 0); }
    QSize minimumSizeHint() const override { return QLabel::minimumSizeHint() + QSize(1, 0); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect().adjusted(0, 0, -1, 0);
        p.drawText(r, int(alignment()), text());
        p.drawText(r.translated(1, 0), int(alignment()), text());
    }
};
} // namespace

Frm_active::Frm_active(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_active"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A palette, not a style sheet: the labels inherit it, and no style sheet is parsed before
    // the login window shows.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x1f, 0x3b, 0x5a));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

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

    m_title = new BoldTitle(app.strAppname, this);
    m_title->setObjectName(QStringLiteral("Labbt"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 10);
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
