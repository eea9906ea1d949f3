/*
 * Shows the board as a grid and, beside it in a splitter, a list of the hall tables. BoardModel
 * maps the Board's rows, counted from 1, onto the grid's rows, counted from 0, and relays each row
 * change the Board reports through its rowChanged callback. reloadGrid resets the model and lays
 * out the columns. reloadList rebuilds the list's entries, and refreshList then fills them from
 * readBoardList. Both reloads record the width their columns need, and shareWidth divides the
 * splitter from those widths until the cashier drags the divider.
 */
#include "frontdesk/ui/BoardView.h"

#include "foundation/Clock.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>

namespace velk {

namespace {

// Twips of the board's layout to pixels of this screen.
int twipsX(const QWidget* w, int twips) { return twips * w->logicalDpiX() / 1440; }
// There are 1440 twips to an inch: 750 twips at 96 dpi give 750 * 96 / 1440 = 50 pixels, with the
// division truncating.
int twipsY(const QWidget* w, int twips) { return twips * w->logicalDpiY() / 1440; }

struct GridColumn {
    const char* header;
    int width;          // twips
    const char* sample; // a text the column must show whole in this program's font
};
// One entry per grid column, in column order; header(), reloadGrid and the model all index it by
// column number.
const GridColumn kGridColumns[kBoardCols] = {
    {"台号", 750, "00000000"},
    {"开始日期", 1890, "0000-00-00 00:00:00"},
    {"结束日期", 1890, "0000-00-00 00:00:00"},
    {"时长", 650, "000:00"},
    {"元/小时", 850, "元/小时"},
    {"合计", 650, "0000.0"},
    {"卡号", 850, "0000000000"},
    {"状态", 650, "使用"},
    {"位名称", 800, "00号台"},
    {"提醒", 850, "60 分钟已到"},
};
constexpr int kListCols = 8;
// The list's own columns; entries 2 and 5 have an empty sample, so only their twips set their
// width.
const GridColumn kListColumns[kListCols] = {
    {"台号", 800, "00000000"},     {"开始日期", 2200, "0000-00-00 00:00:00"},
    {"结束日期", 2200, ""},        {"时长", 800, "000:00"},
    {"元/小时", 800, "元/小时"},   {"合计", 500, ""},
    {"会员号", 600, "0000000000"}, {"状态", 600, "使用"},
};

int columnWidth(const QWidget* w, const GridColumn& c)
{
    // Takes the wider of the twips width and the sample text plus 12 pixels of padding, so a
    // larger font widens a column instead of cutting off its text.
    return qMax(twipsX(w, c.width),
                w->fontMetrics().horizontalAdvance(QString::fromUtf8(c.sample)) + 12);
}

// The two built-in pictures used when neither picture file can be read.
QPixmap builtInPicture(bool inUse)
{
    // The same size that loadPictures scales the picture files to.
    QPixmap pm(32, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6b, 0x3e, 0x1e), 3));
    p.setBrush(inUse ? QColor(0xc0, 0x20, 0x20) : QColor(0x1e, 0x8c, 0x3c));
    p.drawRoundedRect(QRectF(2, 2, 28, 18), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 11), 2.5, 2.5);
    if (inUse) {
        p.setBrush(QColor(0xff, 0xd7, 0x00));
        p.drawEllipse(QPointF(20, 8), 2.5, 2.5);
        p.drawEllipse(QPointF(22, 14), 2.5, 2.5);
    }
    return pm;
}

} // namespace

// The board grid's view of the board rows.
class BoardModel : public QAbstractTableModel {
public:
    BoardModel(Board& board, BoardView* view)
        : QAbstractTableModel(view), m_board(board), m_view(view)
    {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_board.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : kBoardCols;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Board rows are numbered from 1, model rows from 0.
        const BoardRow& r = m_board.row(index.row() + 1);
        switch (role) {
        case Qt::DisplayRole:
            return r.cell[index.column()];
        case Qt::DecorationRole:
            if (index.column() == ColTable) {
                // r.picture() is a picture index counted from 1; a missing picture leaves the cell
                // without an icon.
                const QPixmap pm = m_view->picture(r.picture());
                if (!pm.isNull())
                    return pm;
            }
            return {};
        case Qt::BackgroundRole:
            return r.color();
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            // The rate and the amount to the right, as numbers sit in every grid.
            if (index.column() == ColRate || index.column() == ColAmount)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kBoardCols)
            return BoardView::header(section);
        return {};
    }

    void rowChanged(int row)
    {
        // Converts the Board's row number back to the model's row and repaints every column of
        // that row.
        emit dataChanged(index(row - 1, 0), index(row - 1, kBoardCols - 1));
    }
    void reload()
    {
        // The reset around load makes the view drop its old rows before the Board's row count can
        // change.
        beginResetModel();
        m_board.load();
        endResetModel();
    }

private:
    Board& m_board;
    BoardView* m_view;
};

BoardView::BoardView(Board& board, QWidget* parent) : QWidget(parent), m_board(board)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Horizontal, this);
    QSplitter* split = m_split;
    m_grid = new QTableView(split);
    m_grid->setObjectName(QStringLiteral("FlGrid"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setStretchLastSection(true); // no bare strip beside the grid
    m_model = new BoardModel(m_board, this);
    m_grid->setModel(m_model);
    // From here on, the Board reports each changed row to this view's model.
    m_board.rowChanged = [this](int row) { m_model->rowChanged(row); };

    m_list = new QTreeWidget(split);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionsClickable(true);
    split->addWidget(m_grid);
    split->addWidget(m_list);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    l->addWidget(split);
    // The cashier's first drag stops shareWidth for the rest of the view's life.
    connect(split, &QSplitter::splitterMoved, this, [this] { m_splitByUser = true; });

    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit rowClicked(index.row() + 1); });
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            emit tableClicked(int(leadingNumber(item->text(0))));
    });
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_list->sortItems(column, Qt::AscendingOrder); });
}

QString BoardView::header(int col)
{
    return col >= 0 && col < kBoardCols ? QString::fromUtf8(kGridColumns[col].header) : QString();
}

void BoardView::loadPictures()
{
    m_pictures.clear();
    // The loading order sets the index: the first file that loads becomes picture 1 (free) and the
    // second becomes picture 2 (in use). If only the second file loads, it becomes picture 1 and
    // picture 2 is null.
    for (const char* file : {"tqkb.jpg", "ituse.jpg"}) {
        // Asked first: reading a missing file would still load every image plugin.
        if (!QFileInfo::exists(QString::fromLatin1(file)))
            continue;
        QPixmap pm(QString::fromLatin1(file));
        if (!pm.isNull())
            m_pictures << pm.scaled(32, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (m_pictures.isEmpty())
        m_pictures << builtInPicture(false) << builtInPicture(true);
}

QPixmap BoardView::picture(int index) const
{
    // Indexes from 1; 0 or an index past the end gives a null pixmap.
    return index >= 1 && index <= m_pictures.size() ? m_pictures[index - 1] : QPixmap();
}

void BoardView::reloadGrid()
{
    m_model->reload();
    int total = 0;
    for (int c = 0; c < kBoardCols; ++c) {
        m_grid->setColumnWidth(c, columnWidth(this, kGridColumns[c]));
        total += m_grid->columnWidth(c);
    }
    // The grid's need is every column at full width plus both frames, a vertical scroll bar and 4
    // pixels of slack.
    m_gridNeed = total + 2 * m_grid->frameWidth() +
                 m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    shareWidth();
    // A zero row height is replaced by 450 twips and stored back in the parameters.
    if (params().gridRowHeight == 0)
        params().gridRowHeight = 450;
    m_grid->verticalHeader()->setDefaultSectionSize(twipsY(this, params().gridRowHeight));
    // Icons stay 6 pixels shorter than the row height, but are never less than 16 pixels high.
    m_grid->setIconSize(QSize(32, qMax(16, twipsY(this, params().gridRowHeight) - 6)));
}

void BoardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    shareWidth();
}

void BoardView::shareWidth()
{
    const int room = m_split->width() - m_split->handleWidth();
    // Nothing is shared before the splitter has a width or the grid has been laid out, or once the
    // cashier has set the split.
    if (m_splitByUser || room <= 0 || m_gridNeed <= 0)
        return;
    const int need = m_gridNeed + m_listNeed;
    // Room for both: each shows whole and the rest is shared three to two. Less: the grid takes
    // at most three fifths, so that the list's columns show beside it rather than the grid
    // pushing the list to a sliver; each scrolls sideways to what it cannot show.
    const int grid =
        room >= need ? m_gridNeed + (room - need) * 3 / 5 : qMin(m_gridNeed, room * 3 / 5);
    // Example: with room 1000, a grid that needs 500 and a list that needs 300, the grid gets 500
    // + 200 * 3 / 5 = 620 and the list 380. With room 600, the grid gets min(500, 360) = 360 and
    // the list 240.
    m_split->setSizes({grid, room - grid});
}

void BoardView::reloadList(const QList<int>& tables)
{
    m_list->clear();
    m_list->setColumnCount(kListCols);
    QStringList headers;
    for (const GridColumn& c : kListColumns)
        headers << QString::fromUtf8(c.header);
    m_list->setHeaderLabels(headers);
    // The list's need starts with both frames and 4 pixels, then adds each column's width.
    m_listNeed = 2 * m_list->frameWidth() + 4;
    for (int i = 0; i < kListCols; ++i) {
        m_list->setColumnWidth(i, columnWidth(this, kListColumns[i]));
        m_listNeed += m_list->columnWidth(i);
    }
    shareWidth();
    // In the order the list sorts its first column in, the numbers as text ("10" before "2"):
    // put in order here, the collation a click on a heading sorts with is loaded only then.
    QStringList numbers;
    for (int zhao : tables)
        numbers << QString::number(zhao);
    std::sort(numbers.begin(), numbers.end());
    for (const QString& number : numbers) {
        // Each entry starts with only its table number; refreshList fills in the rest.
        auto* item = new QTreeWidgetItem(m_list, QStringList{number});
        // The rate and the amount to the right, as on the board.
        for (int c : {4, 5})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    refreshList();
}

void BoardView::refreshList()
{
    // Read once per refresh. The map's pointers point into this list, which lives until the
    // function returns, and a table listed twice keeps its last item.
    const QList<BoardListItem> items = readBoardList(Clock::now());
    QHash<int, const BoardListItem*> byTable;
    for (const BoardListItem& i : items)
        byTable.insert(i.zhao, &i);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const BoardListItem* b = byTable.value(int(leadingNumber(item->text(0))));
        // The colour is the item's own, on the table number.
        if (!b || !b->open) {
            item->setIcon(0, picture(1));
            item->setForeground(0, QColor(0, 0, 255));
            for (int c = 1; c < kListCols; ++c)
                item->setText(c, QString());
            continue;
        }
        // An open bill fills in the start, rate, duration, card and status. The end and amount
        // columns (2 and 5) are not written here and keep whatever text they had.
        item->setForeground(0, QColor(255, 0, 0));
        item->setIcon(0, picture(2));
        item->setText(1, b->start);
        item->setText(4, b->rate);
        item->setText(3, b->duration);
        item->setText(6, b->card);
        item->setText(7, QStringLiteral("使用"));
    }
}

} // namespace velk
