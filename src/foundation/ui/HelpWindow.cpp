/*
 * Shows the manual from the program's resources in a text browser, inside the single help window
 * of the main frame.
 */
#include "foundation/ui/HelpWindow.h"

#include "foundation/Messages.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowKit.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace, which is why this helper sits outside velk.
static void initHelpResources() { Q_INIT_RESOURCE(resources); }

namespace velk {

frmHelp::frmHelp(QWidget* parent) : QWidget(parent)
{
    initHelpResources();
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(appTitle() + QStringLiteral(" 帮助"));
    m_browser = kit::named<QTextBrowser>(this, QStringLiteral("Browser"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/manual.html")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

frmHelp* showHelp(const QString& anchor)
{
    frmHelp* help = openSubWindow<frmHelp>(QStringLiteral("frmHelp"), true);
    // The window can be null when the cast in openSubWindow fails, hence the check before
    // scrolling.
    if (help && !anchor.isEmpty())
        help->browser()->scrollToAnchor(anchor);
    return help;
}

} // namespace velk
