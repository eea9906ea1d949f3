/*
 * Builds a modal password prompt with one masked box and confirm and quit buttons, centred on the
 * primary screen. ask() runs it and always overwrites the session's klPass: with the typed text
 * when the prompt is confirmed, with an empty string otherwise.
 */
#include "foundation/ui/Form_kl.h"

#include "foundation/Session.h"
#include "foundation/ui/DialogLayout.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/WindowKit.h"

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
    auto* label = kit::label(this, QStringLiteral("Label1"), QStringLiteral("请输入口令："));
    m_text = kit::lineEdit(this, QStringLiteral("Text1"));
    m_text->setEchoMode(QLineEdit::Password);
    auto* ok = kit::button(this, QStringLiteral("cmdOK"), QStringLiteral("确认"));
    // As the default button, confirm is pressed by Enter in the masked box, so typing the password
    // and pressing Enter accepts the dialog.
    ok->setDefault(true);
    auto* quit = kit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("退出"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    layOutFieldsOverButtons(this, {{label, 0}, {m_text, 0}}, {ok, quit});
    // The dialog is sized before it is centred, because rect() must already hold the final size or
    // the centre point would be off.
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
