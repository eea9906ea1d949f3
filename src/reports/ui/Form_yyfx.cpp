/*
 * RevenueWindow is the single window behind both revenue analyses; each subclass supplies only an
 * AnalysisKind, object name, heading and second grouping option. The constructor builds the
 * toolbar, period choice, date pickers, grouping radios, grid and the total and operator boxes,
 * then runs a first analysis. dr_find stores the picker dates with the analysis and refills the
 * grid and total. Preview and print build the report from those stored values.
 */
#include "reports/ui/Form_yyfx.h"

#include "foundation/Clock.h"
#include "foundation/Messages.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/Upgrades.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowHost.h"
#include "printing/ReportTableModel.h"
#include "printing/ui/ReportGrid.h"
#include "printing/ui/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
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

RevenueWindow::RevenueWindow(AnalysisKind kind, const QString& name, const QString& heading,
                             const QString& keyOption, QWidget* parent)
    : QWidget(parent), m_kind(kind)
{
    setObjectName(name);
    setWindowTitle(heading);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* key;
        const char* text;
    } buttons[] = {{"PrintView", "预览"}, {"print", "打印"},  {"Find", "查询"},
                   {"Help", "帮助"},      {"Calc", "计算器"}, {"Quit", "退出"}};
    for (const auto& b : buttons) {
        QAction* a = toolbar->addAction(QString::fromUtf8(b.text));
        const QString key = QString::fromLatin1(b.key);
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { runKey(key); });
    }

    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("Label2"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    title->setFont(f);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    const QString book = QCoreApplication::applicationDirPath() + QStringLiteral("/book.png");
    if (QFileInfo::exists(book))
        picture->setPixmap(QPixmap(book).scaledToHeight(twips(600), Qt::SmoothTransformation));

    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("CmdKind"));
    m_period->addItems(analysisPeriodChoices());
    const QDate today = Clock::today();
    // Both dates start at the clock's today, so the first analysis covers a single day.
    m_from = new QDateEdit(today, this);
    m_from->setObjectName(QStringLiteral("pstar"));
    m_to = new QDateEdit(today, this);
    m_to->setObjectName(QStringLiteral("Pfinish"));
    for (QDateEdit* e : {m_from, m_to}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_byDate = new QRadioButton(QStringLiteral("按日期"), frame);
    m_byDate->setObjectName(QStringLiteral("Option1"));
    m_byDate->setChecked(true);
    auto* byKey = new QRadioButton(keyOption, frame);
    byKey->setObjectName(QStringLiteral("Option2"));
    auto* frameLay = new QHBoxLayout(frame);
    frameLay->addWidget(m_byDate);
    frameLay->addWidget(byKey);

    m_model = new ReportTableModel(this);
    m_grid = reportGrid(this, QStringLiteral("MSGrid"), m_model);

    m_total = new QLineEdit(this);
    m_total->setObjectName(QStringLiteral("Text2"));
    // The operator name is taken once at opening, and its box text is what the report prints.
    m_operator = new QLineEdit(session().czyName, this);
    m_operator->setObjectName(QStringLiteral("Text5"));
    for (QLineEdit* e : {m_total, m_operator}) {
        e->setReadOnly(true);
        e->setMaximumWidth(twips(1800));
    }
    m_total->setAlignment(Qt::AlignRight);

    // activated fires only on the user's choice. When analysisPeriod gives no range for the chosen
    // text, the dates stay as they are and the analysis still reruns on them.
    connect(m_period, &QComboBox::activated, this, [this] {
        if (const auto p = analysisPeriod(m_period->currentText(), Clock::today())) {
            m_from->setDate(p->first);
            m_to->setDate(p->second);
        }
        dr_find();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addStretch(1);
    top->addWidget(title);
    top->addStretch(1);
    auto* choose = new QHBoxLayout;
    choose->addWidget(m_period);
    choose->addWidget(new QLabel(QStringLiteral("日期从"), this));
    choose->addWidget(m_from);
    choose->addWidget(new QLabel(QStringLiteral("到"), this));
    choose->addWidget(m_to);
    choose->addWidget(frame);
    choose->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("营业员"), this));
    bottom->addWidget(m_operator);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("合  计"), this));
    bottom->addWidget(m_total);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(toolbar);
    lay->addLayout(top);
    lay->addLayout(choose);
    lay->addWidget(m_grid, 1);
    lay->addLayout(bottom);
    resize(twips(9000), twips(7200));

    // The indexes are ensured before the first analysis's query.
    ensureReportIndexes();
    dr_find();
}

void RevenueWindow::dr_find()
{
    // The dates are stored alongside the analysis so that a later preview or print matches the
    // grid even after the pickers change.
    m_start = m_from->date();
    m_end = m_to->date();
    m_analysis = revenueAnalysis(
        m_kind, m_byDate->isChecked() ? AnalysisGrouping::ByDate : AnalysisGrouping::ByKey, m_start,
        m_end, params().reportUseMark);
    // The analysis is shown before its outcome is checked, so a failed one still replaces the grid
    // and total before the message appears.
    showAnalysis();
    if (!m_analysis.ok())
        showOutcome(m_analysis.outcome);
}

void RevenueWindow::showAnalysis()
{
    // An empty result shows ten empty rows, as the grid always has.
    ReportTable shown = m_analysis.table;
    // The ten rows of two empty cells go only into the copy, so m_analysis.table stays empty for
    // the printed report.
    if (shown.rows.isEmpty())
        shown.rows.fill(ReportTableRow{{QVariant(), QVariant()}}, 10);
    m_model->setTable(shown);
    // The two widths are set again after every setTable.
    m_grid->setColumnWidth(0, twips(1400));
    m_grid->setColumnWidth(1, twips(1000));
    m_total->setText(m_analysis.totalText());
}

void RevenueWindow::runKey(const QString& key)
{
    // Neither preview nor print checks the outcome; they use whatever analysis dr_find stored
    // last.
    if (key == QLatin1String("PrintView")) {
        ReportPreview::open(QStringLiteral("Report_yyfx"), QStringLiteral("营业报告"),
                            analysisReport(m_analysis, m_operator->text(), m_start, m_end));
    } else if (key == QLatin1String("print")) {
        QString why;
        if (printBandReport(analysisReport(m_analysis, m_operator->text(), m_start, m_end), true,
                            &why) == PrintResult::Failed)
            Messages::critical(QStringLiteral("打印失败：") + why);
    } else if (key == QLatin1String("Find")) {
        dr_find();
    } else if (key == QLatin1String("Calc")) {
        startCalculator();
    } else if (key == QLatin1String("Quit")) {
        closeOwnWindow(this);
    }
}

// Table fees, with the second grouping by table number.
Form_yyfx::Form_yyfx(QWidget* parent)
    : RevenueWindow(AnalysisKind::TableFees, QStringLiteral("Form_yyfx"),
                    QStringLiteral("营业分析报告"), QStringLiteral("按台位号"), parent)
{}

Form_yyfx* Form_yyfx::open() { return openSubWindow<Form_yyfx>(QStringLiteral("Form_yyfx"), true); }

// Goods sales, with the second grouping by goods category.
Form_yyfxsp::Form_yyfxsp(QWidget* parent)
    : RevenueWindow(AnalysisKind::Goods, QStringLiteral("Form_yyfxsp"),
                    QStringLiteral("商品销售分析报告"), QStringLiteral("按商品分类"), parent)
{}

Form_yyfxsp* Form_yyfxsp::open()
{
    return openSubWindow<Form_yyfxsp>(QStringLiteral("Form_yyfxsp"), true);
}

} // namespace velk
