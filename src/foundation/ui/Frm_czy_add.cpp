/*
 * A modal dialog that adds operators one at a time. Each OK hands the typed name to addOperator
 * and shows a message for an empty name, a duplicate name or a database error. On success it tells
 * the owning Frm_czy_setup the name and empties the box for the next one. OK never accepts the
 * dialog: it stays open until it is cancelled or closed.
 */
#include "foundation/ui/Frm_czy_add.h"

#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/Operators.h"
#include "foundation/ui/DialogLayout.h"
#include "foundation/ui/Frm_czy_setup.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

Frm_czy_add::Frm_czy_add(Frm_czy_setup* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("Frm_czy_add"));
    setWindowTitle(QStringLiteral("增加操作员"));
    auto* label = new QLabel(QStringLiteral("操作员姓名:"), this);
    m_name = kit::lineEdit(this, QStringLiteral("txtName"));
    m_name->setMaxLength(10);
    auto* ok = kit::button(this, QStringLiteral("cmdOK"), QStringLiteral("确定(&Y)"));
    // With autoDefault off on both buttons and OK as the default, Enter in the name box always
    // triggers OK, whichever button last held the focus.
    ok->setAutoDefault(false);
    ok->setDefault(true);
    auto* cancel = kit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("取消(&C)"));
    cancel->setAutoDefault(false);

    layOutFieldsOverButtons(this, {{label, 0}, {m_name, 0}}, {ok, cancel});

    connect(ok, &QPushButton::clicked, this, &Frm_czy_add::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    CenterInMainWindow(this);
}

void Frm_czy_add::onOk()
{
    const QString title = QStringLiteral("权限设置");
    QString name;
    QSqlError error;
    // The editor is told the name that addOperator writes into name, not the raw box text.
    switch (addOperator(m_name->text(), &name, &error)) {
    case AddResult::Empty:
        Messages::critical(QStringLiteral("操作员姓名不可以为空！"), title);
        break;
    case AddResult::Duplicate:
        Messages::critical(QStringLiteral("操作员姓名不可以重复！"), title);
        break;
    case AddResult::Failed:
        ShowDbError(error);
        break;
    case AddResult::Added:
        // With a null editor the operator is still added, but no tree is updated.
        if (m_editor)
            m_editor->operatorAdded(name);
        // The box is cleared only after a success, so a refused name stays in place to be
        // corrected.
        m_name->clear();
        break;
    }
    // The focus returns to the name box after every outcome, so the next name or a correction can
    // be typed at once.
    m_name->setFocus();
}

} // namespace velk
