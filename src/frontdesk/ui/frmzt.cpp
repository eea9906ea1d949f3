/*
 * Builds a dialog that exchanges the current table with one of the tables listed by
 * TableCommands::exchangePartners. The constructor fills the table boxes and the list only when at
 * least one partner exists. Confirm passes the hidden TextBox1 table and the chosen partner to
 * TableCommands::exchangeTables and shows any message. It then sets m_confirmed and accepts; 取消
 * rejects and leaves the flag false.
 */
#include "frontdesk/ui/frmzt.h"

#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "frontdesk/TableCommands.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

frmzt::frmzt(const QString& table, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmzt"));
    setWindowTitle(QStringLiteral("台位互换"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("台位互换"), this);
    title->setObjectName(QStringLiteral("Label1"));
    outer->addWidget(title);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    auto* label2 = new QLabel(QStringLiteral("现 桌 台："), frame);
    label2->setObjectName(QStringLiteral("Label2"));
    m_textBox2 = new QLineEdit(frame);
    m_textBox2->setObjectName(QStringLiteral("TextBox2"));
    m_textBox2->setReadOnly(true);
    m_textBox1 = new QLineEdit(frame);
    m_textBox1->setObjectName(QStringLiteral("TextBox1"));
    m_textBox1->hide();
    auto* label3 = new QLabel(QStringLiteral("换入桌台："), frame);
    label3->setObjectName(QStringLiteral("Label3"));
    m_combozt = new QComboBox(frame);
    m_combozt->setObjectName(QStringLiteral("Combozt"));
    m_combozt->setEditable(false); // only a table of the list can be chosen
    grid->addWidget(label2, 0, 0);
    grid->addWidget(m_textBox2, 0, 1);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(m_combozt, 1, 1);
    outer->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    m_confirm = new QPushButton(QStringLiteral("确认"), this);
    m_confirm->setObjectName(QStringLiteral("CommandButton1"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("CommandButton2"));
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    const QStringList partners = TableCommands::exchangePartners(table);
    // With no partner, both boxes stay blank and the list stays empty, so confirm returns at its
    // first check.
    if (!partners.isEmpty()) {
        m_textBox1->setText(table);
        m_textBox2->setText(table);
        m_combozt->addItems(partners);
    }

    connect(m_confirm, &QPushButton::clicked, this, &frmzt::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmzt::confirm()
{
    // With no partner chosen there is nothing to exchange, and the dialog stays open.
    if (m_combozt->currentText().isEmpty())
        return;
    // The source table is read from the hidden TextBox1, which got the same text as the shown
    // TextBox2.
    const MoveResult r =
        TableCommands::exchangeTables(m_textBox1->text(), m_combozt->currentText());
    if (r.status == TableCommandResult::Status::DbError) {
        // A database failure is shown and the dialog stays open with m_confirmed false.
        ShowDbError(r.error);
        return;
    }
    if (!r.message.isEmpty())
        Messages::info(r.message);
    // Every status other than DbError, with or without a message, marks the dialog confirmed and
    // closes it.
    m_confirmed = true;
    accept();
}

} // namespace velk
