/*
 * A modal list of every catalogue goods name. The choice is returned through statics that outlive
 * the dialog: pickOK for every close, and pickName and pickPrice only for a real pick. Enter, a
 * double click and "确定" all go through ok. ok sets the results before closing, and pick then
 * clears pickOK for any close that was not an accept.
 */
#include "membersgoods/ui/Form_dmcz1.h"

#include "foundation/ui/Dialogs.h"
#include "membersgoods/Vouchers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

bool Form_dmcz1::pickOK = false;
QString Form_dmcz1::pickName;
Money Form_dmcz1::pickPrice;

namespace {

// Enter in the list picks, as a double click does.
class PickList : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Set by the dialog to its own ok; while it is unset, Enter falls through to the ordinary list
    // handling.
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            return;
        }
        QListWidget::keyPressEvent(e);
    }
};

void placeAt(QDialog* d, const QPoint& pos)
{
    if (!pos.isNull())
        d->move(pos);
}

} // namespace

Form_dmcz1::Form_dmcz1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_dmcz1"));
    setWindowTitle(QStringLiteral("商品帮助"));
    auto* list = new PickList(this);
    // Enter in the list picks the current row.
    list->onEnter = [this] { ok(); };
    m_list = list;
    m_list->setObjectName(QStringLiteral("Listly"));
    m_list->addItems(goodsNames());
    // The first name is current from the start, so Enter picks straight away.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Form_dmcz1::ok);

    auto* yes = new QPushButton(QStringLiteral("&Y.确定"), this);
    yes->setObjectName(QStringLiteral("CmdYes"));
    auto* no = new QPushButton(QStringLiteral("&C.放弃"), this);
    no->setObjectName(QStringLiteral("CmdNo"));
    // Neither button is a default button, so Enter is not taken from the list.
    yes->setAutoDefault(false);
    no->setAutoDefault(false);
    connect(yes, &QPushButton::clicked, this, &Form_dmcz1::ok);
    connect(no, &QPushButton::clicked, this, &Form_dmcz1::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    lay->addLayout(buttons);
    resize(260, 320);
    m_list->setFocus();
}

void Form_dmcz1::ok()
{
    QListWidgetItem* item = m_list->currentItem();
    // No current item gives an empty name.
    const QString name = item ? item->text() : QString();
    // Nothing chosen is no pick: the caller must not fill in an earlier pick.
    if (name.isEmpty()) {
        pickOK = false;
        reject();
        return;
    }
    pickOK = true;
    pickName = name;
    const std::optional<GoodsPick> g = goodsByName(name);
    // The price comes from a fresh lookup by name; if the name has disappeared from the catalogue,
    // it is zero Money.
    pickPrice = g ? g->price : Money();
    accept();
}

void Form_dmcz1::cancel()
{
    pickOK = false;
    reject();
}

bool Form_dmcz1::pick(QWidget* parent, const QPoint& pos)
{
    Form_dmcz1 d(parent);
    placeAt(&d, pos);
    // Closed by its title bar: no pick either.
    if (execDialog(&d) != QDialog::Accepted)
        pickOK = false;
    return pickOK;
}

} // namespace velk
