/*
 * Builds the about window from ClsAppname's application information: a larger bold name, the
 * version and the company. The telephone and web lines appear only when they are not empty. An OK
 * button closes whichever window holds this widget, and open() shows it as the single sub-window
 * named frmAbout.
 */
#include "foundation/ui/frmAbout.h"

#include "foundation/AppInfo.h"
#include "foundation/Messages.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velk {

frmAbout::frmAbout(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于") + appTitle());
    ClsAppname info;
    info.GetAppInfo();

    auto* layout = new QVBoxLayout(this);
    auto label = [&](const char* name, const QString& text) {
        QLabel* l = kit::label(this, QLatin1String(name), text);
        layout->addWidget(l);
        return l;
    };
    QLabel* title = label("lblTitle", info.strAppname);
    QFont f = title->font();
    // The title is four points larger than the window's own font.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    label("lblVersion", QStringLiteral("版本 ") + info.strVersion);
    label("lblCompany", info.strCo);
    if (!info.strTel.isEmpty())
        label("lblTel", info.strTel);
    if (!info.strWeb.isEmpty())
        label("lblWeb", info.strWeb);

    QPushButton* ok = kit::button(this, QStringLiteral("cmdOK"), QStringLiteral("确定"));
    // closeOwnWindow closes the sub-window or dialog around the widget, not only the widget.
    connect(ok, &QPushButton::clicked, this, [this] { closeOwnWindow(this); });
    layout->addWidget(ok, 0, Qt::AlignRight);

    // Wide enough for its title: a title bar cuts a title longer than the window. Room for a
    // bold title-bar face, the window's icon and the title-bar buttons.
    QFont bold = font();
    bold.setBold(true);
    // For example, a title 250 pixels wide in bold gives a minimum width of 450, unless the
    // layout's size hint is wider.
    setMinimumWidth(
        std::max(sizeHint().width(), QFontMetrics(bold).horizontalAdvance(windowTitle()) + 200));
}

frmAbout* frmAbout::open() { return openSubWindow<frmAbout>(QStringLiteral("frmAbout"), true); }

} // namespace velk
