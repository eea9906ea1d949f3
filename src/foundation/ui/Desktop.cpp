#include "foundation/ui/Desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QPushButton>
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

class PasswordStars : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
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
    return QIcon(QStringLiteral(":/icon/velk.png"));
}

void installProgramIcon() { QApplication::setWindowIcon(programIcon()); }

void installEnterPressesButtons()
{
    static EnterPressesButtons* filter = nullptr;
    if (filter)
        return;
    filter = new EnterPressesButtons(qApp);
    qApp->installEventFilter(filter);
}

void installPasswordStars()
{
    if (dynamic_cast<PasswordStars*>(QApplication::style()))
        return;
    // Made from the style's name: a proxy would own a style it wraps, and the application owns
    // its own.
    QApplication::setStyle(new PasswordStars(QApplication::style()->name()));
}

void setUpDesktop()
{
    installQtTranslation();
    installChineseLocale();
    installProgramIcon();
    installEnterPressesButtons();
    installPasswordStars();
}

} // namespace velk
