/*
 * Builds the top-up dialog for one card and runs the top-up. The caller passes the card number and
 * name, which are shown read-only, so only the credited amount and the amount paid are typed.
 * Enter walks from the first amount to the second and then to the OK button. confirm() passes the
 * texts, with the session's yyDate and czyName, to topUpMemberCard; it closes the dialog when the
 * result reports done, and otherwise shows why and puts the focus back on the amount box it names.
 */
#include "membersgoods/ui/Form_hyzl_addmoney.h"

#include "foundation/Outcome.h"
#include "foundation/Session.h"
#include "membersgoods/MemberAccounts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velk {

Form_hyzl_addmoney::Form_hyzl_addmoney(const QString& khao, const QString& yhm, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_hyzl_addmoney"));
    setWindowTitle(QStringLiteral("会员增加款"));

    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_khao = box("Txtkhao");
    m_yhm = box("Txtyhm");
    m_je = box("Txtje");
    m_sfje = box("TxtSFje");
    // The card credited and the card booked are the one selected in the list.
    m_khao->setText(khao);
    m_yhm->setText(yhm);
    m_khao->setReadOnly(true);
    m_yhm->setReadOnly(true);
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: palette(window); }"));

    auto* grid = new QGridLayout;
    const QList<QPair<const char*, QLineEdit*>> rows = {
        {"卡  号", m_khao}, {"姓  名", m_yhm}, {"存入卡中金额", m_je}, {"实付金额", m_sfje}};
    for (int r = 0; r < rows.size(); ++r) {
        auto* label = new QLabel(QString::fromUtf8(rows[r].first), this);
        label->setObjectName(QStringLiteral("Label%1").arg(r + 1));
        grid->addWidget(label, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    grid->setColumnMinimumWidth(1, 180);

    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("Com_key_0"));
    auto* quit = new QPushButton(QStringLiteral("退出(&C)"), this);
    quit->setObjectName(QStringLiteral("Com_key_1"));
    m_ok = ok;
    // No default button: Enter presses only the button that has the focus.
    ok->setAutoDefault(false);
    quit->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &Form_hyzl_addmoney::confirm);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(8);
    lay->addLayout(buttons);
    adjustSize();
    // Centred on the primary screen's available area; with no primary screen the dialog keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Enter in a box moves on, as everywhere in the program; only a button itself is pressed.
    for (QLineEdit* b : {m_khao, m_yhm, m_je, m_sfje})
        b->installEventFilter(this);
    m_je->setFocus();
}

bool Form_hyzl_addmoney::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the read-only card or name box moves nothing; from the credited amount it
            // goes to the paid amount, and from there to OK.
            if (watched == m_je)
                m_sfje->setFocus();
            else if (watched == m_sfje)
                m_ok->setFocus();
            // The Enter is consumed in all four boxes, whether or not it moved the focus.
            if (watched == m_khao || watched == m_yhm || watched == m_je || watched == m_sfje)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form_hyzl_addmoney::confirm()
{
    const TopUpResult r = topUpMemberCard(m_khao->text(), m_je->text(), m_sfje->text(),
                                          session().yyDate, session().czyName);
    // The dialog is accepted only when the top-up is done; on failure it stays open with the typed
    // amounts.
    if (r.done()) {
        accept();
        return;
    }
    showOutcome(r.outcome);
    if (r.box >= 0)
        (r.box == 0 ? m_je : m_sfje)->setFocus();
}

} // namespace velk
