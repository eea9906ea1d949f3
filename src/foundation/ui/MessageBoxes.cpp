#include "foundation/ui/MessageBoxes.h"

#include "foundation/Messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace velk {

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The box fits its text only; the window manager then cuts the title of a short message to a
// few letters. Its width is made room for the title (in the bold face title bars use) beside
// the title bar's icon and buttons.
void fitTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int titleBar = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 160;
    const QMargins m = grid->contentsMargins();
    grid->addItem(new QSpacerItem(titleBar - m.left() - m.right(), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

class BoxSink : public MessageSink {
public:
    void show(MsgIcon icon, const QString& text, const QString& title) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
        fitTitle(box);
        box.exec();
    }
    bool ask(const QString& text, const QString& title, MsgIcon icon) override
    {
        return askWith(text, title, icon, QMessageBox::Yes);
    }
    bool askDefaultNo(const QString& text, const QString& title, MsgIcon icon) override
    {
        return askWith(text, title, icon, QMessageBox::No);
    }

private:
    static bool askWith(const QString& text, const QString& title, MsgIcon icon,
                        QMessageBox::StandardButton defaultButton)
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setDefaultButton(defaultButton);
        fitTitle(box);
        return box.exec() == QMessageBox::Yes;
    }
};

} // namespace

void installMessageBoxes()
{
    static BoxSink boxes;
    Messages::setDefaultSink(&boxes);
}

} // namespace velk
