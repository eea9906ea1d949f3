#include "foundation/ui/Desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <QTranslator>

static void initDesktopResources() { Q_INIT_RESOURCE(resources); }

namespace velk {

namespace {

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        // Without this a dialog would press its default button instead, and a plain window
        // would do nothing at all.
        button->click();
        return true;
    }
};

class DeskStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Column headings stay in the regular face, measured and drawn alike: the bold face of the
    // Chinese glyphs is a second large font file, read for nothing but a heading over a
    // selected row.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_HeaderSection && widget)
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
                QStyleOptionHeader regular = *header;
                regular.fontMetrics = widget->fontMetrics();
                return QProxyStyle::sizeFromContents(type, &regular, size, widget);
            }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_HeaderLabel)
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
                QStyleOptionHeader regular = *header;
                regular.state &= ~State_On;
                QProxyStyle::drawControl(element, &regular, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // One icon for each picture of the style, made at its first use: a new icon for each paint
    // of a window's title bar would leave its pixmaps in Qt's pixmap cache for good.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        const Qt::LayoutDirection direction =
            option ? option->direction
                   : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
        const int key = int(icon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
        auto it = m_icons.constFind(key);
        if (it == m_icons.cend())
            it = m_icons.insert(key, QProxyStyle::standardIcon(icon, option, widget));
        return *it;
    }

private:
    mutable QHash<int, QIcon> m_icons;
};

} // namespace

bool installQtTranslation()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void installChineseLocale()
{
    QLocale zh(QLocale::Chinese, QLocale::China);
    // Amounts read as they are typed and stored, without thousands separators.
    zh.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(zh);
}

QIcon programIcon()
{
    initDesktopResources();
    QImageReader reader(QStringLiteral(":/icon/velk.png"), "png");
    // The format is known: detecting it would load every image plugin to ask each one.
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

void installProgramIcon() { QApplication::setWindowIcon(programIcon()); }

QPixmap backgroundPicture()
{
    // Qt reads no Windows metafile: the same picture under the same name as a PNG also serves.
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QString& name : {QStringLiteral("back.wmf"), QStringLiteral("back.png")}) {
        // Asked first: reading a missing file would still load every image plugin.
        if (!QFileInfo::exists(dir.filePath(name)))
            continue;
        const QPixmap own(dir.filePath(name));
        if (!own.isNull())
            return own;
    }
    initDesktopResources();
    QImageReader reader(QStringLiteral(":/background/back.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void installEnterPressesButtons()
{
    static EnterPressesButtons* filter = nullptr;
    if (filter)
        return;
    filter = new EnterPressesButtons(qApp);
    qApp->installEventFilter(filter);
}

void installDeskStyle()
{
    if (dynamic_cast<DeskStyle*>(QApplication::style()))
        return;
    // Made from the style's name: a proxy would own a style it wraps, and the application owns
    // its own.
    QApplication::setStyle(new DeskStyle(QApplication::style()->name()));
}

void setUpDesktop()
{
    installQtTranslation();
    installChineseLocale();
    installProgramIcon();
    installEnterPressesButtons();
    installDeskStyle();
}

} // namespace velk
