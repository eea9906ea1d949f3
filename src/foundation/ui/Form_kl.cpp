#include "foundation/ui/Form_kl.h"

#include "foundation/ui/DialogLayout.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/Session.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velk {

Form_kl::Form_kl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_kl"));
    setWindowTitle(QStringLiteral("口令"));
    auto* label = new QLabel(QStringLiteral("请输入口令："), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    layOutFieldsOverButtons(this, {{label, 0}, {m_text, 0}}, {ok, quit});
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool Form_kl::ask(QWidget* parent)
{
    Form_kl dialog(parent);
    const bool accepted = execDialog(&dialog) == QDialog::Accepted;
    // A cancel must never leave an earlier password behind for the caller to compare.
    session().klPass = accepted ? dialog.m_text->text() : QString();
    return accepted;
}

} // namespace velk
