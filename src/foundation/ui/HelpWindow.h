#pragma once
#include <QWidget>

class QTextBrowser;

namespace velk {

// The program's own help: the short manual of the desk's daily work shipped with the program,
// shown in a window of the program.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }
    // Room for a section of the manual at a readable width.
    QSize sizeHint() const override { return {640, 520}; }

private:
    QTextBrowser* m_browser;
};

// Opens the help window modeless in the main frame (brought to the front when open), at the
// manual's section anchor when one is given (for example "settle"). The help menu entries and F1
// of every window call this.
frmHelp* showHelp(const QString& anchor = QString());

} // namespace velk
