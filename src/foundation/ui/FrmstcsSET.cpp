/*
 * Lists every parameter row as a label, an edit box and an optional help label inside a scroll
 * area, and writes edited values back. The constructor first adds the rows older databases lack.
 * btset then reads the rows and builds one grid line per row. m_rows, m_keys, m_values and m_help
 * share the same index, and saveValues relies on this to pair each box with its row's id and type.
 */
#include "foundation/ui/FrmstcsSET.h"

#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velk {

FrmstcsSET::FrmstcsSET(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmstcsSET"));
    setWindowTitle(QStringLiteral("参数设置"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setMinimumSize(760, 420);
    m_scroll->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    m_picture = new QWidget;
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_grid = new QGridLayout(m_picture);
    // Column 2 holds the help text and takes all spare width.
    m_grid->setColumnStretch(2, 1);
    m_scroll->setWidget(m_picture);

    auto* notice = kit::label(this, QStringLiteral("Label1"),
                              QStringLiteral("系统参数设置所做的改变，只有在下次进入时生效。"));

    auto* save = kit::button(this, QStringLiteral("Cmduser"), QStringLiteral("保存设置的参数"));
    connect(save, &QPushButton::clicked, this, &FrmstcsSET::saveValues);
    auto* close = kit::button(this, QStringLiteral("Command1"), QStringLiteral("关 闭"));
    connect(close, &QPushButton::clicked, this, &FrmstcsSET::closeWindow);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(notice, 1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons);

    // Older databases lack some rows; they are added before the rows are listed.
    AddMissingParameterRows();
    btset();
}

FrmstcsSET* FrmstcsSET::open() { return openSubWindow<FrmstcsSET>(QStringLiteral("FrmstcsSET")); }

void FrmstcsSET::btset()
{
    // m_rows is replaced here while the widget lists only grow. This holds together because btset
    // is called once, from the constructor.
    m_rows = readParameterRows();
    for (int i = 0; i < m_rows.size(); ++i) {
        const ParameterRow& row = m_rows[i];
        auto* key = kit::label(m_picture, QStringLiteral("Labspzd_%1").arg(i), row.sm);
        auto* value = kit::lineEdit(m_picture, QStringLiteral("Txtspzd_%1").arg(i), row.valuenr);
        // The box is tied to the valuenr column of stcs through kit::limitToColumn.
        kit::limitToColumn(value, QStringLiteral("stcs"), QStringLiteral("valuenr"));
        value->setMinimumWidth(180);
        auto* help = kit::label(m_picture, QStringLiteral("Labsm_%1").arg(i));
        // A null help text hides the third column's label. Otherwise the text appears both beside
        // the box and as its tooltip.
        if (row.tooltiptext.isNull()) {
            help->hide();
        } else {
            help->setText(row.tooltiptext.toString());
            value->setToolTip(row.tooltiptext.toString());
        }
        m_grid->addWidget(key, i, 0);
        m_grid->addWidget(value, i, 1);
        m_grid->addWidget(help, i, 2);
        m_keys << key;
        m_values << value;
        m_help << help;
    }
    m_grid->setRowStretch(static_cast<int>(m_rows.size()), 1);
}

void FrmstcsSET::saveValues()
{
    QList<ParameterValue> values;
    for (int i = 0; i < m_values.size(); ++i) {
        const ParameterRow& row = m_rows[i];
        // m_values[i] belongs to m_rows[i], so the row's id and type go with the text.
        const QString text = trimBlanks(m_values[i]->text());
        if (text.isEmpty()) {
            Messages::exclamation(m_keys[i]->text() + QStringLiteral("参数不能为空！"));
            // An empty box is reported and skipped. Its stored value stays, and the other rows are
            // still written.
            continue;
        }
        // A value the loader could not read would silently give way to the default at the
        // next start; it is refused here instead, and the stored value stays.
        if (!isParameterValueValid(row.lx, row.sm, text)) {
            Messages::exclamation(m_keys[i]->text() + QStringLiteral("参数不正确！"));
            continue;
        }
        values << ParameterValue{row.id, text};
    }
    QSqlError error;
    // Only the values that passed both checks are written, all in one call. A database error is
    // shown and the success message is skipped.
    if (!writeParameterValues(values, &error)) {
        ShowDbError(error);
        return;
    }
    // This message appears even when some rows were skipped above; it speaks only of the values
    // that were correct.
    Messages::exclamation(QStringLiteral("正确参数保存完成！"));
}

void FrmstcsSET::closeWindow() { closeOwnWindow(this); }

} // namespace velk
