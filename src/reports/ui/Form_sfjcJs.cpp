/*
 * Builds the stock balance window. Toolbar keys go through runKey. sfjc computes a StockBalance
 * from the two dates and the zero box, then keeps it with its end date, fills the eight total
 * boxes and hands the table to GridModel. GridModel shows the first nine table columns under two
 * synthetic heading rows. flgrid_set sizes the columns and spans the headings after every new
 * table. Preview and print rebuild the band report from the kept balance and end date, so they
 * show the last computed balance even after the pickers change.
 */
#include "reports/ui/Form_sfjcJs.h"

#include "foundation/Messages.h"
#include "foundation/Session.h"
#include "foundation/Upgrades.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowHost.h"
#include "printing/ReportTableModel.h"
#include "printing/ui/ReportPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace velk {

namespace {
constexpr int kHeadRows = 2;     // the grid's two fixed header rows
// Only the first nine table columns are shown; headcode and spdw stay out of the grid.
constexpr int kShownColumns = 9; // the name and the eight figures
} // namespace

// The balance's report table as the grid shows it: two heading rows (the group above its
// quantity and amount), then the goods lines; the totals stand in their boxes instead.
class Form_sfjcJs::GridModel : public QAbstractTableModel {
public:
    // m_table is parented to this model and serves as the inner model that data() reads the goods
    // lines from.
    GridModel(QFont headingFont, QBrush headingBrush, QObject* parent)
        : QAbstractTableModel(parent), m_table(this), m_font(std::move(headingFont)),
          m_brush(std::move(headingBrush))
    {}
    void setTable(const ReportTable& table)
    {
        // The reset makes the view re-read the row count, which changes with the number of goods
        // lines.
        beginResetModel();
        m_table.setTable(table);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        // With no balance yet, only the two heading rows exist.
        return kHeadRows + int(m_table.table().rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : kShownColumns;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return {};
        const int r = index.row();
        const int c = index.column();
        if (r >= kHeadRows) {
            // Grid rows are shifted by the heading rows, so grid row 2 reads table row 0.
            const QVariant v = m_table.index(r - kHeadRows, c).data(role);
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue((c ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            return v;
        }
        // Heading cells answer only text, alignment, font and background. Every other role is
        // empty.
        switch (role) {
        case Qt::DisplayRole:
            return heading(r, c);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case Qt::FontRole:
            return m_font;
        case Qt::BackgroundRole:
            return m_brush;
        default:
            return {};
        }
    }

private:
    static QString heading(int row, int column)
    {
        static const QStringList groups = {QStringLiteral(" 上期"), QStringLiteral(" 领入"),
                                           QStringLiteral(" 销售"), QStringLiteral(" 结余")};
        if (column == 0)
            return QStringLiteral("  商品名称");
        // Two columns make a group. For example, column 5 gives (5 - 1) / 2 = 2, the third group,
        // and columns 1 and 2 both give 0.
        if (row == 0)
            return groups.value((column - 1) / 2);
        // Odd columns are the quantities and even ones the amounts, following the table's
        // sl-then-je order for each group.
        return column % 2 ? QStringLiteral("数  量") : QStringLiteral("金  额");
    }

    ReportTableModel m_table;
    QFont m_font;
    QBrush m_brush;
};

Form_sfjcJs::Form_sfjcJs(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_sfjcJs"));
    setWindowTitle(QStringLiteral("收发结存"));
    // An older file gets the stock summaries the balance reads (else it reads the rows).
    ensureReportIndexes();

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* key;
        const char* text;
    } buttons[] = {{"PrintView", "预览"},
                   {"print", "打印"},
                   {"Find", "查询"},
                   {"Calc", "计算器"},
                   {"Quit", "退出"}};
    for (const auto& b : buttons) {
        QAction* a = toolbar->addAction(QString::fromUtf8(b.text));
        const QString key = QString::fromLatin1(b.key);
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { runKey(key); });
        if (key == QLatin1String("PrintView") || key == QLatin1String("print")) {
            // m_printKeys collects exactly these two actions so that sfjc can enable them after a
            // successful balance.
            a->setEnabled(false); // nothing to print before the first balance
            m_printKeys << a;
        }
    }

    auto* heading = new QLabel(QStringLiteral("商品结存账"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    heading->setFont(f);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    const QString book = QCoreApplication::applicationDirPath() + QStringLiteral("/book.png");
    if (QFileInfo::exists(book))
        picture->setPixmap(QPixmap(book).scaledToHeight(twips(600), Qt::SmoothTransformation));

    // The month of the business date so far.
    const QDate d = session().yyDate.isValid() ? session().yyDate : QDate::currentDate();
    m_start = new QDateEdit(QDate(d.year(), d.month(), 1), this);
    m_start->setObjectName(QStringLiteral("DTP1"));
    m_stop = new QDateEdit(d, this);
    m_stop->setObjectName(QStringLiteral("DTP2"));
    for (QDateEdit* e : {m_start, m_stop}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* byStore = new QRadioButton(QStringLiteral("按仓库"), frame1);
    byStore->setObjectName(QStringLiteral("Optick"));
    byStore->setChecked(true);
    auto* byGroup = new QRadioButton(QStringLiteral("按商品分类"), frame1);
    byGroup->setObjectName(QStringLiteral("Optisp"));
    auto* f1 = new QHBoxLayout(frame1);
    f1->addWidget(byStore);
    f1->addWidget(byGroup);
    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    m_zero = new QCheckBox(QStringLiteral("包括为零的数据"), frame2);
    m_zero->setObjectName(QStringLiteral("Check_ck"));
    auto* f2 = new QHBoxLayout(frame2);
    f2->addWidget(m_zero);

    QFont bold = font();
    bold.setBold(true);
    m_model = new GridModel(bold, palette().brush(QPalette::Button), this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setObjectName(QStringLiteral("FlGridZb"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // The row height is the font's height plus 8 pixels, for the heading rows as well as the goods
    // lines.
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // At this point only the heading rows exist, so the widths are the defaults and the spans are
    // set before any balance.
    flgrid_set();

    static const char* const labels[8] = {"上期数量", "入库数量", "销售数量", "结存数量",
                                          "上期金额", "入库金额", "销售金额", "结存金额"};
    auto* totals = new QGridLayout;
    // The boxes form two rows of four label-and-box pairs. For example, i = 5 goes to row 1,
    // columns 2 and 3. Quantities fill the first row and amounts the second, in the order of the
    // totals array.
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), this);
        // The object names run Label4 to Label11 and Txtdate_2 to Txtdate_9.
        l->setObjectName(QStringLiteral("Label%1").arg(4 + i));
        m_totals[i] = new QLineEdit(this);
        m_totals[i]->setObjectName(QStringLiteral("Txtdate_%1").arg(2 + i));
        m_totals[i]->setReadOnly(true);
        m_totals[i]->setAlignment(Qt::AlignRight);
        m_totals[i]->setMaximumWidth(twips(1600));
        totals->addWidget(l, i / 4, (i % 4) * 2);
        totals->addWidget(m_totals[i], i / 4, (i % 4) * 2 + 1);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addStretch(1);
    top->addWidget(heading);
    top->addStretch(1);
    auto* choose = new QHBoxLayout;
    auto* startLabel = new QLabel(QStringLiteral("开始日期"), this);
    startLabel->setObjectName(QStringLiteral("Label2"));
    choose->addWidget(startLabel);
    choose->addWidget(m_start);
    choose->addWidget(new QLabel(QStringLiteral("—"), this));
    choose->addWidget(m_stop);
    choose->addWidget(frame1);
    choose->addWidget(frame2);
    choose->addStretch(1);
    auto* note = new QLabel(QStringLiteral("【上期】指截至到开始日期时的结存"), this);
    note->setObjectName(QStringLiteral("Label3"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(toolbar);
    lay->addLayout(top);
    lay->addLayout(choose);
    lay->addWidget(note);
    lay->addWidget(m_grid, 1);
    lay->addLayout(totals);
    resize(twips(10500), twips(7500));
}

Form_sfjcJs* Form_sfjcJs::open()
{
    return openSubWindow<Form_sfjcJs>(QStringLiteral("Form_sfjcJs"), true);
}

void Form_sfjcJs::flgrid_set()
{
    // A column grows past its usual width where a line's figure or name would not show whole.
    for (int c = 0; c < kShownColumns; ++c) {
        // The scan starts below the heading rows, so the headings never widen a column. The extra
        // pixel keeps a figure from touching the cell border.
        int width = twips(c ? 900 : 1200);
        for (int r = kHeadRows; r < m_model->rowCount(); ++r)
            width = qMax(width, m_grid->sizeHintForIndex(m_model->index(r, c)).width() + 1);
        m_grid->setColumnWidth(c, width);
    }
    // The spans are set again after each new table. The name heading covers both heading rows, and
    // each group heading covers its quantity and amount columns.
    m_grid->setSpan(0, 0, 2, 1);
    for (int g = 0; g < 4; ++g)
        m_grid->setSpan(0, 1 + 2 * g, 1, 2);
}

void Form_sfjcJs::sfjc()
{
    // Both groupings compute the balance per goods line; the lines come in catalogue code order,
    // which keeps a category's goods together.
    StockBalance b = stockBalance(m_start->date(), m_stop->date(), m_zero->isChecked());
    // On failure the earlier balance, totals and grid stay, and so does the state of the print
    // keys.
    if (!b.ok()) {
        showOutcome(b.outcome);
        return;
    }
    // An empty result leaves the earlier balance shown and printable.
    if (b.empty) {
        Messages::exclamation(QStringLiteral("本月无业务发生！"));
        return;
    }
    // Keeping the end date with the balance makes preview and print follow what was computed
    // rather than the current pickers.
    m_balance = b;
    m_end = m_stop->date();
    for (int i = 0; i < 8; ++i)
        m_totals[i]->setText(b.totals[i]);
    m_model->setTable(b.table);
    flgrid_set();
    for (QAction* a : m_printKeys)
        a->setEnabled(true);
}

void Form_sfjcJs::runKey(const QString& key)
{
    if (key == QLatin1String("Find")) {
        sfjc();
    } else if (key == QLatin1String("PrintView")) {
        // m_end is valid only after the first successful balance.
        if (m_end.isValid())
            ReportPreview::open(QStringLiteral("Report_sfjc"), QStringLiteral("收发结存表"),
                                stockBalanceReport(m_balance, m_end));
    } else if (key == QLatin1String("print")) {
        QString why;
        // Only a Failed result shows a message, with the reason after the prefix.
        if (m_end.isValid() && printBandReport(stockBalanceReport(m_balance, m_end), true, &why) ==
                                   PrintResult::Failed)
            Messages::critical(QStringLiteral("打印失败：") + why);
    } else if (key == QLatin1String("Calc")) {
        startCalculator();
    } else if (key == QLatin1String("Quit")) {
        closeOwnWindow(this);
    }
}

} // namespace velk
