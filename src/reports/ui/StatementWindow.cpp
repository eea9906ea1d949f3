/*
 * Builds a statement window with a toolbar made from a Button list, a heading and an operator box.
 * It also has a ticket-printer switch, a grid over a ReportTableModel and three read-only totals.
 * Subclasses put their own controls into body() and pass a computed Statement to showStatement,
 * which stores it. Ticket printing, band printing and preview all work from that stored statement.
 * Subclasses supply closeMarks and may override find.
 */
#include "reports/ui/StatementWindow.h"

#include "foundation/Clock.h"
#include "foundation/Messages.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowHost.h"
#include "printing/ReportTableModel.h"
#include "printing/ui/ReportGrid.h"
#include "printing/ui/ReportPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace velk {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* box(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Every box made here is read-only.
    e->setReadOnly(true); // computed figures, not typed ones
    return e;
}

} // namespace

StatementWindow::StatementWindow(StatementKind kind, const QString& title,
                                 const QList<Button>& buttons, QWidget* parent)
    : QWidget(parent), m_kind(kind)
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button's key becomes its action's object name and the string runKey compares against. A
    // null tip leaves the action without a tooltip.
    for (const Button& b : buttons) {
        QAction* a = m_toolbar->addAction(QString::fromUtf8(b.text));
        const QString key = QString::fromLatin1(b.key);
        a->setObjectName(key);
        if (b.tip)
            a->setToolTip(QString::fromUtf8(b.tip));
        connect(a, &QAction::triggered, this, [this, key] { runKey(key); });
    }

    auto* heading = label(this, "Label2", title);
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    heading->setFont(f);
    auto* picture = label(this, "Image1", QString());
    // The picture shows only when book.png sits in the executable's folder; otherwise the label
    // stays empty.
    const QString book = QCoreApplication::applicationDirPath() + QStringLiteral("/book.png");
    if (QFileInfo::exists(book))
        picture->setPixmap(QPixmap(book).scaledToHeight(twips(600), Qt::SmoothTransformation));

    m_operator = box(this, "Text5");
    m_operator->setMaximumWidth(twips(1800));
    // Filled once from the session. printReport and preview take the operator from this box, but
    // the ticket takes it from the session.
    m_operator->setText(session().czyName);
    m_ticket = new QCheckBox(QStringLiteral("使用专用打印机"), this);
    m_ticket->setObjectName(QStringLiteral("Check1"));
    // Checked by default, so print goes to the ticket printer unless it is unticked.
    m_ticket->setChecked(true);

    m_model = new ReportTableModel(this);
    m_grid = reportGrid(this, QStringLiteral("MSGrid"), m_model);

    m_fee = box(this, "Text2");
    m_other = box(this, "Text1");
    m_total = box(this, "Text4");
    for (QLineEdit* e : {m_fee, m_other, m_total}) {
        e->setMaximumWidth(twips(1800));
        e->setAlignment(Qt::AlignRight);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addStretch(1);
    top->addWidget(heading);
    top->addStretch(1);
    auto* who = new QHBoxLayout;
    who->addWidget(label(this, "Label5", QStringLiteral("营业员")));
    who->addWidget(m_operator);
    who->addStretch(1);
    who->addWidget(m_ticket);
    auto* totals = new QHBoxLayout;
    totals->addWidget(label(this, "Label1", QStringLiteral("台位费用现金")));
    totals->addWidget(m_fee);
    totals->addSpacing(12);
    totals->addWidget(label(this, "Label3", QStringLiteral("其他销费")));
    totals->addWidget(m_other);
    totals->addSpacing(12);
    totals->addWidget(label(this, "Label4", QStringLiteral("合  计")));
    totals->addWidget(m_total);
    totals->addStretch(1);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_toolbar);
    lay->addLayout(top);
    lay->addLayout(who);
    // Added between the operator row and the grid, which is where body() places a subclass's
    // controls.
    m_body = new QVBoxLayout;
    lay->addLayout(m_body);
    lay->addWidget(m_grid, 1);
    lay->addLayout(totals);
    resize(twips(9600), twips(7200));
}

void StatementWindow::showStatement(const Statement& s)
{
    // The stored copy is what print and preview use later, not the grid.
    m_statement = s;
    m_model->setTable(s.table);
    // Widths in twips for the first six columns only.
    const int widths[] = {1400, 1000, 1000, 1000, 1000, 1000};
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, twips(widths[c]));
    m_fee->setText(s.tableFeeText());
    m_other->setText(s.otherText());
    // A failed statement still shows its fee and other figures but an empty total.
    m_total->setText(s.ok() ? s.totalText() : QString());
    if (!s.ok())
        showOutcome(s.outcome);
}

void StatementWindow::runKey(const QString& key)
{
    // Keys are compared case-sensitively, as the buttons give them: "PrintView", "print", "Add",
    // "Find", "Calc", "Quit".
    if (key == QLatin1String("PrintView"))
        preview();
    else if (key == QLatin1String("print"))
        m_ticket->isChecked() ? printTicket() : printReport();
    else if (key == QLatin1String("Add"))
        showOutcome(closeMarks());
    else if (key == QLatin1String("Find"))
        find();
    else if (key == QLatin1String("Calc"))
        startCalculator();
    else if (key == QLatin1String("Quit"))
        closeOwnWindow(this);
}

void StatementWindow::printTicket()
{
    const QStringList lines = statementTicket(m_statement, m_kind, params().coName,
                                              session().yyDate, Clock::time(), session().czyName);
    QString why;
    if (!printStatementTicket(lines, &why))
        Messages::critical(why);
}

void StatementWindow::printReport()
{
    QString why;
    // Only a Failed result brings a message; any other result returns without one.
    if (printBandReport(statementReport(m_statement, m_operator->text()), true, &why) ==
        PrintResult::Failed)
        Messages::critical(QStringLiteral("打印失败：") + why);
}

void StatementWindow::preview()
{
    ReportPreview::open(QStringLiteral("Report_rb"), QStringLiteral("营业报告"),
                        statementReport(m_statement, m_operator->text()));
}

} // namespace velk
