/*
 * Asks for a goods search by a code range, a name and a warehouse code. ask() runs the dialog
 * modally, centred on its screen. Confirming copies the four texts into m_where and accepts; any
 * rejection resets m_where to a default GoodsSearch. The caller gets find_where() only after
 * acceptance, and a default GoodsSearch otherwise.
 */
#include "membersgoods/ui/Form_spFind.h"

#include "foundation/ui/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velk {

Form_spFind::Form_spFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_spFind"));
    setWindowTitle(QStringLiteral("查找"));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    // Txtdj_0 and Txtdj_1 hold the from and to codes, and Txtdj_2 holds the name.
    for (int i = 0; i < 3; ++i) {
        m_txtdj[i] = new QLineEdit(frame);
        m_txtdj[i]->setObjectName(QStringLiteral("Txtdj_%1").arg(i));
    }
    m_warehouse = new QLineEdit(frame);
    m_warehouse->setObjectName(QStringLiteral("Txtdate_0"));
    grid->addWidget(new QLabel(QStringLiteral("商品编码"), frame), 0, 0);
    grid->addWidget(m_txtdj[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("——"), frame), 0, 2);
    grid->addWidget(m_txtdj[1], 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("商品名称"), frame), 1, 0);
    grid->addWidget(m_txtdj[2], 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("仓库编码"), frame), 2, 0);
    grid->addWidget(m_warehouse, 2, 1);

    auto* yes = new QPushButton(QStringLiteral("&Y.确定"), this);
    yes->setObjectName(QStringLiteral("CmdYes"));
    // Yes is the default button, so Enter in any box confirms the search.
    yes->setDefault(true);
    auto* no = new QPushButton(QStringLiteral("&N.放弃"), this);
    no->setObjectName(QStringLiteral("CmdNo"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch(1);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(frame, 1);
    lay->addLayout(buttons);

    connect(yes, &QPushButton::clicked, this, [this] {
        // Texts as typed: blanks are part of what is searched for.
        m_where.codeFrom = m_txtdj[0]->text();
        m_where.codeTo = m_txtdj[1]->text();
        m_where.name = m_txtdj[2]->text();
        m_where.warehouse = m_warehouse->text();
        accept();
    });
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // Rejection by the button, by Escape or by closing the window clears the stored search.
    connect(this, &QDialog::rejected, this, [this] { m_where = GoodsSearch(); });
}

GoodsSearch Form_spFind::ask(QWidget* parent)
{
    Form_spFind dlg(parent);
    dlg.adjustSize();
    // Centred on the full geometry of the screen the dialog is on.
    if (QScreen* s = dlg.screen())
        dlg.move(s->geometry().center() - dlg.rect().center());
    // Anything but acceptance returns a default GoodsSearch.
    if (execDialog(&dlg) != QDialog::Accepted)
        return {};
    return dlg.find_where();
}

} // namespace velk
