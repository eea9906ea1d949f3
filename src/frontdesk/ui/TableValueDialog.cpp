/*
 * Builds the shared dialog for typing one value for a table. It holds a read-only table box, an
 * editable value box, help text and two buttons, and the Texts of the derived dialog fix the
 * captions, the messages and which TableValue is written. Saving checks the typed text with
 * checkTableValue and stores it with storeTableValue for the table's number. It then shows a
 * confirmation, sets m_saved and accepts; 退  出 rejects and leaves m_saved false. The value box
 * gets focus with its text selected at construction and again each time the dialog is shown.
 */
#include "frontdesk/ui/TableValueDialog.h"

#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/VbText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

// table fills the read-only box and value prefills the editable one. Every widget is parented to
// the dialog or its frame, so Qt deletes them with the dialog.
TableValueDialog::TableValueDialog(const Texts& texts, const QString& table, const QString& value,
                                   QWidget* parent)
    : QDialog(parent), m_texts(texts)
{
    setWindowTitle(texts.caption);
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(texts.caption, this);
    title->setObjectName(QStringLiteral("Label1"));
    outer->addWidget(title);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    auto* label2 = new QLabel(QStringLiteral("桌 台 号："), frame);
    label2->setObjectName(QStringLiteral("Label2"));
    m_textBox2 = new QLineEdit(table, frame);
    m_textBox2->setObjectName(QStringLiteral("TextBox2"));
    // The table can be seen but not edited, and save reads it back to choose the row to write.
    m_textBox2->setReadOnly(true);
    auto* label3 = new QLabel(texts.label3, frame);
    label3->setObjectName(QStringLiteral("Label3"));
    m_txttx = new QLineEdit(value, frame);
    m_txttx->setObjectName(QStringLiteral("Txttx"));
    grid->addWidget(label2, 0, 0);
    grid->addWidget(m_textBox2, 0, 1);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(m_txttx, 1, 1);
    outer->addWidget(frame);

    auto* help = new QLabel(texts.label4, this);
    help->setObjectName(QStringLiteral("Label4"));
    help->setWordWrap(true);
    outer->addWidget(help);

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("保  存"), this);
    m_save->setObjectName(QStringLiteral("CommandButton1"));
    m_close = new QPushButton(QStringLiteral("退  出"), this);
    m_close->setObjectName(QStringLiteral("CommandButton2"));
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &TableValueDialog::save);
    // Rejecting never touches m_saved, so saved() stays false after 退  出.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    focusValue();
}

void TableValueDialog::focusValue()
{
    // The cashier types the new value at once; Enter then saves what was typed.
    m_txttx->setFocus();
    // With all text selected, the first keystroke replaces the prefilled value: typing 90 over 60
    // gives 90, not 6090.
    m_txttx->selectAll();
}

void TableValueDialog::showEvent(QShowEvent* event)
{
    // The base handler runs first, then focus goes back to the value box on every show.
    QDialog::showEvent(event);
    focusValue();
}

void TableValueDialog::save()
{
    // An empty value does nothing: there is no message and the dialog stays open.
    if (m_txttx->text().isEmpty())
        return;
    const TypedTableValue value = checkTableValue(m_texts.which, m_txttx->text());
    // A refused value shows checkTableValue's message and reselects the text for retyping; nothing
    // is stored.
    if (!value.ok) {
        Messages::exclamation(value.message);
        focusValue();
        return;
    }
    const Outcome stored =
        storeTableValue(m_texts.which, value.value, int(leadingNumber(m_textBox2->text())));
    if (!stored.isOk()) {
        // A failed store is reported by showOutcome; the dialog stays open with m_saved still
        // false.
        showOutcome(stored);
        return;
    }
    // The message is the table text, then texts.middle, the typed text and texts.end, joined in
    // that order.
    Messages::info(m_textBox2->text() + m_texts.middle + m_txttx->text() + m_texts.end);
    m_saved = true;
    accept();
}

} // namespace velk
