/*
 * Lets the user pick the database file for the next start. open runs the dialog modally over the
 * main frame. The browse button gets a file from fileChooser, stores it through
 * saveDatabaseLocation and ends the program. Cancel ends the program without storing anything.
 */
#include "foundation/ui/Frm_pathset.h"

#include "foundation/Maintenance.h"
#include "foundation/Messages.h"
#include "foundation/Startup.h"
#include "foundation/ui/DialogLayout.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

void Frm_pathset::open(QWidget* parent)
{
    // Without a parent, the dialog goes over the main frame when one exists.
    if (!parent && WindowHost::exists())
        parent = WindowHost::instance()->frameWidget();
    Frm_pathset dialog(parent);
    execDialog(&dialog);
}

std::function<QString(QWidget*)>& Frm_pathset::fileChooser()
{
    // This is a single function-local object, so a test that assigns through the returned
    // reference changes the chooser for every later dialog.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("*.db"));
    };
    return chooser;
}

Frm_pathset::Frm_pathset(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_pathset"));
    setWindowTitle(QStringLiteral("设置数据文件"));
    auto* label = kit::label(this, QStringLiteral("Label1"), QStringLiteral("数据文件:"));
    m_text = kit::lineEdit(this, QStringLiteral("Text1"));
    m_text->setReadOnly(true);
    auto* browse = kit::button(this, QStringLiteral("CmdFlHelp"), QStringLiteral("..."));
    browse->setAutoDefault(false);
    auto* ok = kit::button(this, QStringLiteral("cmdOK"), QStringLiteral("确定(&Y)"));
    auto* cancel = kit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭(&C)"));
    cancel->setAutoDefault(false);

    layOutFieldsOverButtons(this, {{label, 0}, {m_text, 1}, {browse, 0}}, {ok, cancel});
    resize(460, sizeHint().height());

    connect(browse, &QPushButton::clicked, this, &Frm_pathset::onBrowse);
    connect(ok, &QPushButton::clicked, this, &Frm_pathset::onOk);
    connect(cancel, &QPushButton::clicked, this, &Frm_pathset::onCancel);
}

void Frm_pathset::onBrowse()
{
    const QString fullName = fileChooser()(this);
    // An empty name means the chooser was cancelled, and the old setting stays.
    if (fullName.isEmpty())
        return;
    // A file the next start could not open would leave no way back into the program.
    QString error;
    if (!saveDatabaseLocation(fullName, &error)) {
        Messages::critical(error);
        return;
    }
    m_text->setText(fullName);
    // The program ends straight after a stored choice, so the new file is used only from the next
    // start.
    endProgram();
}

// OK only closes the dialog; the setting is stored only by a successful browse.
void Frm_pathset::onOk() { accept(); }

void Frm_pathset::onCancel()
{
    reject();
    endProgram();
}

} // namespace velk
