/*
 * Keeps change tracking in the table items themselves. show fills each cell, stores its shown text
 * under OriginalRole, and puts the row key under KeyRole on column 0. addRow appends a row with no
 * key but with its extras under ExtraRole. changes compares each row's cells with their original
 * text, converts new and edited rows column by column, and refuses the whole batch at the first
 * bad cell.
 */
#include "charging/ui/PeriodGrid.h"

#include "foundation/VbText.h"

#include <QHeaderView>
#include <QSqlRecord>
#include <QStyle>
#include <QTableWidget>
#include <QTime>

namespace velk {

namespace {
// KeyRole and ExtraRole sit only on a row's column-0 item, and OriginalRole on every item that
// show made; a row without KeyRole data counts as new.
constexpr int KeyRole = Qt::UserRole;
constexpr int OriginalRole = Qt::UserRole + 1;
constexpr int ExtraRole = Qt::UserRole + 2;

// Rates and counts to the right of their cells, times and names to the left.
void align(QTableWidgetItem* item, const GridColumn& column)
{
    if (column.kind == GridColumn::Number || column.kind == GridColumn::Whole)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
} // namespace

PeriodGrid::PeriodGrid(QTableWidget* grid, QList<GridColumn> columns, QString keyField,
                       QObject* parent)
    : QObject(parent), m_grid(grid), m_columns(std::move(columns)), m_keyField(std::move(keyField))
{
    m_grid->setColumnCount(int(m_columns.size()));
    QStringList heads;
    for (const GridColumn& c : m_columns)
        heads << c.heading;
    m_grid->setHorizontalHeaderLabels(heads);
    // Every heading shows whole; the last column takes what is left of the grid.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnWidth(
            c, qMax(m_grid->columnWidth(c), m_grid->horizontalHeader()->sectionSizeHint(c)));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid starts read-only, so cells cannot be edited until setEditable(true) is called.
    setEditable(false);
}

void PeriodGrid::show(const QList<QSqlRecord>& rows)
{
    // Clearing every row first drops the old items and their roles, so the next changes() compares
    // against this load alone.
    m_grid->setRowCount(0);
    for (const QSqlRecord& q : rows) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        for (int c = 0; c < m_columns.size(); ++c) {
            const QString text = shownText(q.value(m_columns[c].field));
            auto* item = new QTableWidgetItem(text);
            align(item, m_columns[c]);
            // The original is the shown text, so a cell counts as changed only when its text
            // differs; retyping the same text is no change.
            item->setData(OriginalRole, text);
            if (c == 0)
                item->setData(KeyRole, q.value(m_keyField));
            m_grid->setItem(r, c, item);
        }
    }
    // A current row is set so that move, remove and reloadKeepingRow have a row to start from.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
}

int PeriodGrid::widthNeeded() const
{
    // Frame on both sides plus one scroll-bar extent, to which every column's width is added.
    int width = 2 * m_grid->frameWidth() + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        width += m_grid->columnWidth(c);
    return width;
}

void PeriodGrid::setEditable(bool editable)
{
    m_grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                     : QAbstractItemView::NoEditTriggers);
}

void PeriodGrid::addRow(const QVariantMap& extra)
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    for (int c = 0; c < m_columns.size(); ++c) {
        auto* item = new QTableWidgetItem;
        align(item, m_columns[c]);
        m_grid->setItem(r, c, item);
    }
    // The new row's items get no OriginalRole, but that does not matter: having no key already
    // marks the row as changed.
    m_grid->item(r, 0)->setData(ExtraRole, extra);
    m_grid->setCurrentCell(r, 0);
}

QList<PeriodGrid::Change> PeriodGrid::changes(QString* refusal) const
{
    QList<Change> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QVariant key = m_grid->item(r, 0)->data(KeyRole);
        // The scan stops at the first differing cell; rows with a key and no differing cell are
        // skipped.
        bool changed = !key.isValid();
        for (int c = 0; c < m_columns.size() && !changed; ++c)
            changed =
                m_grid->item(r, c)->text() != m_grid->item(r, c)->data(OriginalRole).toString();
        if (!changed)
            continue;
        Change ch{key, m_grid->item(r, 0)->data(ExtraRole).toMap()};
        for (int c = 0; c < m_columns.size(); ++c) {
            const GridColumn& col = m_columns[c];
            // Checks use the trimmed text, while Text columns store the cell's text untrimmed.
            const QString text = m_grid->item(r, c)->text().trimmed();
            QString problem;
            QVariant value;
            if (text.isEmpty()) {
                if (col.required)
                    problem = QStringLiteral("%1不能为空。").arg(col.heading.trimmed());
            } else if (col.kind == GridColumn::Time) {
                // normalTime gives an empty result for text it cannot read, which is what the
                // check below treats as unrecognised.
                value = normalTime(text);
                if (value.toString().isEmpty())
                    problem = QStringLiteral("%1“%2”无法识别，请按 时:分:秒 输入（如 08:00:00）。")
                                  .arg(col.heading.trimmed(), text);
            } else if (col.kind == GridColumn::Whole) {
                bool ok = false;
                // Blanks are already trimmed, so " 3 " becomes 3, while "12.5" fails toLongLong
                // and is refused.
                value = text.toLongLong(&ok);
                if (!ok)
                    problem = QStringLiteral("%1必须是整数。").arg(col.heading.trimmed());
            } else if (col.kind == GridColumn::Number) {
                if (!isNumeric(text))
                    problem = QStringLiteral("%1必须是数字。").arg(col.heading.trimmed());
                value = text.toDouble();
            } else {
                value = m_grid->item(r, c)->text();
            }
            if (!problem.isEmpty()) {
                // The row number is 1-based: r = 2 reads 第3行. Returning an empty list also
                // discards the rows already converted, so nothing is stored.
                if (refusal)
                    *refusal = QStringLiteral("第%1行：").arg(r + 1) + problem;
                return {};
            }
            ch.values.insert(col.field, value);
        }
        out << ch;
    }
    // The refusal is cleared on success, so a stale text from the caller cannot read as a failure.
    if (refusal)
        refusal->clear();
    return out;
}

int PeriodGrid::rowCount() const { return m_grid->rowCount(); }
int PeriodGrid::currentRow() const { return m_grid->currentRow(); }

void PeriodGrid::setCurrentRow(int row)
{
    if (m_grid->rowCount() == 0)
        return;
    // The current column is kept; with none (-1), column 0 is used.
    const int col = qMax(0, m_grid->currentColumn());
    // Clamping makes previous at row 0 and next at the last row stay put, e.g. row -1 becomes 0.
    m_grid->setCurrentCell(qBound(0, row, m_grid->rowCount() - 1), col);
}

void PeriodGrid::move(int index)
{
    const int cur = currentRow();
    switch (index) {
    case 0:
        setCurrentRow(0);
        break;
    case 1:
        setCurrentRow(cur - 1);
        break;
    case 2:
        setCurrentRow(cur + 1);
        break;
    case 3:
        setCurrentRow(rowCount() - 1);
        break;
    default:
        break;
    }
}

QVariant PeriodGrid::key(int row) const
{
    if (row < 0 || row >= m_grid->rowCount())
        return {};
    // Rows made by addRow return an invalid key here.
    return m_grid->item(row, 0)->data(KeyRole);
}

void PeriodGrid::removeRow(int row)
{
    // Out-of-range rows, including -1 when no row is current, are ignored.
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->removeRow(row);
}

} // namespace velk
