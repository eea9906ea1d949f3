#include "foundation/ui/Frm_active.h"

#include "foundation/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QtMath>

namespace velk {

namespace {
QPointer<Frm_active>& theSplash()
{
    static QPointer<Frm_active> s;
    return s;
}

// The title large and in bold: the labels' own font scaled up, struck twice a pixel apart. A size
// or a face of its own would set the Chinese font up once more (its fallbacks, its shaping
// tables) before the login window shows.
class BoldTitle : public QLabel {
public:
    BoldTitle(const QString& text, qreal scale, QWidget* parent)
        : QLabel(text, parent), m_scale(scale)
    {}

    QSize sizeHint() const override { return scaled(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return scaled(QLabel::minimumSizeHint()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        const QRectF r = QRectF(contentsRect()).adjusted(0, 0, -1, 0);
        const QRectF t(0, 0, r.width() / m_scale, r.height() / m_scale);
        // Whole pixels apart, so that the second strike draws the glyphs the first one made.
        for (qreal dx : {0.0, 1.0}) {
            p.save();
            p.translate(r.left() + dx, r.top());
            p.scale(m_scale, m_scale);
            p.drawText(t, int(alignment()), text());
            p.restore();
        }
    }

private:
    QSize scaled(const QSize& s) const
    {
        return QSize(qCeil(s.width() * m_scale) + 1, qCeil(s.height() * m_scale));
    }

    qreal m_scale;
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

    // Ten points above the labels.
    const qreal size = QFontInfo(font()).pointSizeF();
    m_title = new BoldTitle(app.strAppname, (size + 10) / size, this);
    m_title->setObjectName(QStringLiteral("Labbt"));
    m_title->setAlignment(Qt::AlignCenter);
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
