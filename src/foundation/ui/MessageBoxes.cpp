#include "foundation/ui/MessageBoxes.h"

#include "foundation/Messages.h"

#include <QApplication>
#include <QMessageBox>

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

class BoxSink : public MessageSink {
public:
    void show(MsgIcon icon, const QString& text, const QString& title) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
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
