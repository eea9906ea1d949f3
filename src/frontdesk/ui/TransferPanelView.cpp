/*
 * Implements the transfer panel as a two-state switch kept in the release button's own text.
 * kRelease means the table is untouched; kUndoRelease means it was released, its lamp was
 * signalled off and confirm is enabled. showFor loads the table and the free tables from
 * TableCommands::transferPanel, and release toggles between the two states. confirm moves the bill
 * with TableCommands::transferTable. closePanel, or a later showFor, undoes a pending release
 * through relightPending. Lights are never touched here: the owner receives lamp and moved
 * signals.
 */
#include "frontdesk/ui/TransferPanelView.h"

#include "charging/TableChecks.h"
#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/ui/WindowKit.h"
#include "frontdesk/TableCommands.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velk {

namespace {

// These texts are also the panel's state, since release and relightPending compare the button text
// against them; editing one changes those tests.
const QString kRelease = QStringLiteral("转出确认");
const QString kUndoRelease = QStringLiteral("取消转出");

QLineEdit* makeBox(QWidget* parent, const char* name, bool locked)
{
    QLineEdit* e = kit::lineEdit(parent, QString::fromLatin1(name));
    e->setReadOnly(locked);
    return e;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* b = kit::button(parent, QString::fromLatin1(name), text);
    // Enter on a focused button presses it.
    b->setAutoDefault(true);
    return b;
}

} // namespace

TransferPanelView::TransferPanelView(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FZt"));
    setFrameShape(QFrame::StyledPanel);
    auto* l = new QHBoxLayout(this);
    l->addWidget(kit::label(this, "LabelFZt", QStringLiteral("转台")));
    l->addWidget(kit::label(this, "Label10", QStringLiteral("现 桌 台：")));
    m_textBox2 = makeBox(this, "TextBox2", true);
    l->addWidget(m_textBox2);
    m_textBox1 = makeBox(this, "TextBox1", false);
    m_textBox1->hide();
    l->addWidget(kit::label(this, "Label9", QStringLiteral("换入桌台：")));
    m_combo = kit::comboBox(this, QStringLiteral("Combozt"));
    l->addWidget(m_combo);
    m_release = makeButton(this, "CommandButton1", kRelease);
    m_confirm = makeButton(this, "CommandButton3", QStringLiteral("转入确认"));
    // Confirm is enabled only by the first press of release, so a move can only follow a release.
    m_confirm->setEnabled(false);
    m_close = makeButton(this, "CommandButton2", QStringLiteral("关   闭"));
    l->addWidget(m_release);
    l->addWidget(m_confirm);
    l->addWidget(m_close);
    l->addWidget(
        kit::label(this, "Label11", QStringLiteral("先转出确认,选择台位后,点[转入确认]按钮.")));
    l->addStretch();
    // The panel starts hidden, and only showFor shows it.
    hide();

    connect(m_release, &QPushButton::clicked, this, &TransferPanelView::release);
    connect(m_close, &QPushButton::clicked, this, &TransferPanelView::closePanel);
    connect(m_confirm, &QPushButton::clicked, this, &TransferPanelView::confirm);
}

// The current table is the text showFor put in the read-only box.
QString TransferPanelView::table() const { return m_textBox2->text(); }

void TransferPanelView::showFor(const QString& currentTable)
{
    const TransferPanel p = TableCommands::transferPanel(currentTable);
    // When transferPanel says not to show, the panel keeps its previous state, including any
    // pending release.
    if (!p.show)
        return;
    // The panel starts afresh: a table released on it before keeps its guests' light.
    relightPending();
    m_textBox2->setText(p.table);
    m_textBox1->setText(p.table);
    m_combo->clear();
    // The list is refilled on each call, so it holds the free tables as of this call.
    m_combo->addItems(p.freeTables);
    m_release->setText(kRelease);
    m_confirm->setEnabled(false);
    show();
}

void TransferPanelView::relightPending()
{
    // Only a pending release, with the button reading kUndoRelease, needs undoing.
    if (m_release->text() != kUndoRelease)
        return;
    m_release->setText(kRelease);
    m_confirm->setEnabled(false);
    // A table settled meanwhile has no guests left to light.
    QSqlError error;
    // The lamp comes back on only when TableInUse reports the table as in use.
    if (TableInUse(table(), &error))
        emit lamp(1, table());
}

void TransferPanelView::release()
{
    // The first press enables confirm, signals lamp 0 and switches the text to kUndoRelease; the
    // next press reverses all three.
    if (m_release->text() == kRelease) {
        m_confirm->setEnabled(true);
        emit lamp(0, table());
        m_release->setText(kUndoRelease);
    } else {
        emit lamp(1, table());
        m_release->setText(kRelease);
        m_confirm->setEnabled(false);
    }
}

void TransferPanelView::closePanel()
{
    // A released table whose guests stay gets its light back, as "取消转出" gives it.
    relightPending();
    hide();
}

void TransferPanelView::confirm()
{
    const QString to = m_combo->currentText();
    // With nothing chosen in an empty list, confirming does nothing.
    if (to.isEmpty())
        return;
    const MoveResult r = TableCommands::transferTable(table(), to);
    // A database failure shows only the error and leaves the panel and the pending release as they
    // were.
    if (r.status == TableCommandResult::Status::DbError) {
        ShowDbError(r.error);
        return;
    }
    // Any returned message is shown with its icon, whether or not the move worked; a refused move
    // then returns with the release still pending.
    if (!r.message.isEmpty())
        Messages::show(r.messageIcon, r.message);
    if (!r.ok())
        return;
    if (r.lampOnTable)
        emit lamp(1, QString::number(r.lampOnTable));
    // The panel is closed on a table that has moved: its light is the new table's now.
    m_release->setText(kRelease);
    m_confirm->setEnabled(false);
    // moved is emitted after the state reset, so the owner never sees a pending release on a moved
    // table.
    emit moved();
    hide();
}

} // namespace velk
