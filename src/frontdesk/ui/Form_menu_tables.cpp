// The table commands of the front desk: open, settle, transfer, exchange, deposit and reminder,
// the board click, and the lamps that follow the tables.

#include "charging/RunningAmount.h"
#include "charging/TableChecks.h"
#include "devices/LampController.h"
#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/Outcome.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"
#include "foundation/ui/Dialogs.h"
#include "frontdesk/DeskQueries.h"
#include "frontdesk/TableCommands.h"
#include "frontdesk/ui/BillPrinter.h"
#include "frontdesk/ui/BoardView.h"
#include "frontdesk/ui/Form_menu.h"
#include "frontdesk/ui/TransferPanelView.h"
#include "frontdesk/ui/frmTX.h"
#include "frontdesk/ui/frmYj.h"
#include "frontdesk/ui/frmzt.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace velk {

void Form_menu::connectTableControls()
{
    connect(m_txtkhao, &QLineEdit::returnPressed, this, &Form_menu::cardEntered);
    connect(m_boardView, &BoardView::rowClicked, this, &Form_menu::FlGridClick);
    connect(m_fzt, &TransferPanelView::lamp, this, &Form_menu::sendLamp);
    connect(m_fzt, &TransferPanelView::moved, this, &Form_menu::refreshAfterMove);
}

void Form_menu::sendLamp(qint16 kind, const QString& table)
{
    if (m_lamp && params().lampControl)
        m_lamp->SendDAta(kind, table);
}

int Form_menu::currentBoardRow()
{
    // The row is always the current table's own, whatever set the table box.
    const int row = m_board.rowOfTable(int(leadingNumber(currentTable())));
    if (row > 0)
        m_txths->setText(QString::number(row));
    return int(leadingNumber(m_txths->text()));
}

bool Form_menu::currentTableInUse()
{
    QSqlError error;
    const bool inUse = TableInUse(currentTable(), &error);
    if (error.isValid())
        ShowDbError(error);
    return inUse;
}

void Form_menu::jsTable()
{
    const QString table = currentTable();
    const OpenTableResult r = TableCommands::openTable(OpenTableRequest::current(
        table, m_txtkhao->text(), m_txtpassword->text(), m_txttx->text(), m_txtyj->text()));
    if (r.status == TableCommandResult::Status::Nothing)
        return;
    if (!r.message.isEmpty())
        Messages::show(r.messageIcon, r.message);
    if (!r.ok())
        return;
    m_txttx->setText(r.txttx);
    if (r.txtzk)
        m_txtzk->setText(*r.txtzk);
    if (r.lampOn)
        sendLamp(1, table);
    RefreshBoardRow(currentBoardRow());
}

void Form_menu::jzTable()
{
    const QString table = currentTable();
    const int row = currentBoardRow();
    const TableCommands::SettleCommand c = TableCommands::settle(SettleRequest::current(
        table, m_txtkhao->text(), m_txtpassword->text(), m_txtzk->text(), m_txtyj->text()));
    if (!c.ran) {
        showOutcome(c.discount.outcome());
        return;
    }
    const SettleResult& res = c.settle;
    const TableCommands::SettleBoxes boxes = TableCommands::settleBoxes(res);
    using Status = SettleResult::Status;
    switch (res.status) {
    case Status::NotATable:
        return;
    case Status::NoOpenBill:
        m_txtzk->setText(QStringLiteral("0"));
        return;
    case Status::DbError:
    case Status::ClockBehind:
        showOutcome(res.outcome());
        return;
    case Status::CardRefused:
    case Status::BalanceShort:
        // The amount stays in its box; nothing is written.
        if (boxes.txtmony)
            m_txtmony->setText(*boxes.txtmony);
        showOutcome(res.outcome());
        return;
    case Status::Settled:
        break;
    }

    m_txtmony->setText(boxes.txtmony.value_or(QString()));
    // Goods of this table only; no goods leaves the goods box empty.
    m_txtckv->setText(res.bill.goods.isEmpty() ? QString() : boxes.txtCkvZc.value_or(QString()));
    m_txthj->setText(boxes.txtHj.value_or(QString()));
    m_txtzk->setText(res.bill.discount);
    if (res.lampOff) {
        m_txtlx->setText(QStringLiteral("0"));
        sendLamp(0, table);
    }
    setTextMatrix(row, ColEnd, res.boardEnd());
    setTextMatrix(row, ColDuration, res.boardUsed());
    setTextMatrix(row, ColAmount, res.boardCharge());

    // The bill is the settlement's own: its table, times, amounts and deposit. A failure is
    // shown by the printing; the row and the discount box still follow.
    if (printOn())
        printBill(BillData::fromSettlement(res), params().printerType, showOutcome);
    RefreshBoardRow(row);
    m_txtzk->setText(QStringLiteral("0"));
    // The boxes a command reads become the freed table's, as a click on it shows them, so the
    // next guests' bill never starts on the member's card; the settled amounts stay on show.
    setCurrentTable(res.bill.table);
}

void Form_menu::ShowTransferPanel() { m_fzt->showFor(currentTable()); }

void Form_menu::refreshAfterMove()
{
    usersubGridStar();
    // The boxes still hold the moved bill's card and deposit: they follow the current table as
    // a click on its row does, so a freed table is not opened again on the guest's card.
    FlGridClick(currentBoardRow());
}

void Form_menu::showFrmTX()
{
    frmTX dialog(currentTable(), m_txttx->text(), this);
    execDialog(&dialog);
    if (dialog.saved())
        usersubGridStar();
}

void Form_menu::showFrmYj()
{
    const QString table = currentTable();
    frmYj dialog(table, m_txtyj->text(), this);
    execDialog(&dialog);
    if (!dialog.saved())
        return;
    usersubGridStar();
    // The bill prints this box's deposit and the change from it: it shows what was saved.
    if (const std::optional<double> deposit = readTableDeposit(int(leadingNumber(table))))
        m_txtyj->setText(vbCStr(*deposit));
}

void Form_menu::showFrmzt()
{
    frmzt dialog(currentTable(), this);
    execDialog(&dialog);
    if (dialog.confirmed())
        refreshAfterMove();
}

void Form_menu::cardEntered()
{
    if (m_txtkhao->text().isEmpty())
        return;
    const QString card = m_txtkhao->text().left(qMax<int>(0, params().cardNoLen));
    m_txtkhao->setText(card);
    const TableCard t = findTableCard(card);
    if (t.error.isValid()) {
        ShowDbError(t.error);
        return;
    }
    if (!t.found) {
        // A member card: its password comes next.
        m_txtpassword->setFocus();
        return;
    }

    // The table becomes the current one with its own boxes; the card and password boxes are
    // emptied before its command runs, so the table card is never taken for a member card.
    setCurrentTable(t.zhao);
    m_txtkhao->clear();
    m_txtpassword->clear();
    const QString table = QString::number(t.zhao);
    QSqlError error;
    const bool inUse = TableInUse(table, &error);
    if (error.isValid()) {
        ShowDbError(error);
        return;
    }
    if (inUse) {
        if (Messages::question(QStringLiteral("此为定位卡 台号为  ") + table +
                                   QStringLiteral(" ' ") + t.mc + QStringLiteral(" 是否结帐？"),
                               appTitle(), MsgIcon::Question))
            runCommand(QStringLiteral("jz"));
    } else {
        if (Messages::question(QStringLiteral("此为定位卡 台号为  ") + table +
                                   QStringLiteral("  ’名称为 ") + t.mc +
                                   QStringLiteral(" 是否开台 ?"),
                               appTitle(), MsgIcon::Question))
            runCommand(QStringLiteral("js"));
    }
    usersubGridStar();
    m_txtkhao->clear();
    m_txtpassword->setFocus();
}

void Form_menu::FlGridClick(int row)
{
    if (!m_board.hasRow(row))
        return;
    const QString table = textMatrix(row, ColTable);
    setCurrentTable(int(leadingNumber(table)));
    m_txths->setText(QString::number(row));
    m_txtckv->clear();
    m_txthj->clear();
    m_txtpassword->clear();
    m_txtmony->clear();
    QSqlError error;
    if (TableInUse(table, &error)) {
        ClsDQje amount;
        amount.setStrkh(m_txtkhao->text());
        amount.setStrZh(table);
        showOutcome(amount.GETJe());
        m_txtmony->setText(vbCStr(amount.intzje().toDouble()));
    } else if (error.isValid()) {
        ShowDbError(error);
    }
    m_txtkhao->setFocus();
}

} // namespace velk
