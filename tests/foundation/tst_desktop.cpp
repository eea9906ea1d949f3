// What a cashier expects of a Chinese desktop program: Qt's own texts in Chinese, Enter on a
// focused button, destructive questions defaulting to No, titles that are not cut, the help.
#include "app/Form_main.h"
#include "charging/ui/Form_whdy.h"
#include "foundation/Database.h"
#include "foundation/Messages.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/Form_kl.h"
#include "foundation/ui/FrmClearData.h"
#include "foundation/ui/Frm_czy_setup.h"
#include "foundation/ui/Frm_czyrz.h"
#include "foundation/ui/HelpWindow.h"
#include "foundation/ui/MessageBoxes.h"
#include "foundation/ui/frmAbout.h"
#include "foundation/ui/frm_czy_password.h"
#include "frontdesk/Board.h"
#include "frontdesk/ui/BoardView.h"
#include "membersgoods/ui/Form_hyzl_add.h"
#include "support/DeskFixture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using namespace velk;
using namespace velk::test;

namespace {

// A button's text as it reads on screen: no mnemonic mark, no "(&Y)" after a Chinese word.
QString shown(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)$"));
    return text.remove(mnemonic).remove(QLatin1Char('&'));
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        installMessageBoxes();
        QVERIFY2(installQtTranslation(), "the package that ships qtbase_zh_CN.qm is missing");
        setUpDesktop(); // as main() does
    }
    void cleanup() { Form_main::destroyInstance(); }

    // Calendars and date boxes name months and days in Chinese, whatever the system's locale
    // (ctest runs under C.UTF-8).
    void calendarsSpeakChinese()
    {
        TestDb db;
        MessageRecorder messages;
        Form_hyzl_add editor; // the card editor's calendar
        auto* calendar = editor.findChild<QCalendarWidget*>(QStringLiteral("MonthView1"));
        QVERIFY(calendar);
        calendar->setCurrentPage(2026, 3);
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("三月"));
        QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));

        QDateEdit picker;
        picker.setCalendarPopup(true);
        QCOMPARE(picker.calendarWidget()->locale().monthName(3), QStringLiteral("三月"));
        QCOMPARE(picker.locale().standaloneMonthName(12), QStringLiteral("十二月"));
    }

    // Numbers read as they always did in grids and boxes: no thousands separator came with the
    // Chinese locale ("1,234.5" in a grid of amounts).
    void numbersKeepTheirForm()
    {
        QCOMPARE(QLocale().toString(1234.5), QStringLiteral("1234.5"));
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), 1234.5);
        QStyledItemDelegate delegate;
        QCOMPARE(delegate.displayText(model.index(0, 0).data(), QLocale()),
                 QStringLiteral("1234.5"));
        QCOMPARE(QLocale().monthName(3), QStringLiteral("三月"));
    }

    // The frame, its sub-windows and the dialogs carry the program's icon, not Qt's logo.
    void windowsCarryTheProgramIcon()
    {
        TestDb db;
        MessageRecorder messages;
        const QIcon own = programIcon();
        QVERIFY(!own.isNull());
        const QImage ownImage = own.pixmap(32).toImage();
        QVERIFY(!ownImage.isNull());
        auto same = [&](const QWidget* w) {
            return !w->windowIcon().isNull() && w->windowIcon().pixmap(32).toImage() == ownImage;
        };
        QVERIFY(same(Form_main::instance()));
        frmHelp* help = showHelp();
        QVERIFY(help && same(help) && same(help->parentWidget()));
        frmAbout about;
        QVERIFY(same(&about));
        auto* pw = frm_czy_password::open();
        QVERIFY(same(pw->window()));
    }

    // A real question of the program shows Qt's standard buttons in Chinese.
    void questionButtonsReadChinese()
    {
        SeenBox seen;
        onNextBox(&seen, QMessageBox::No);
        QVERIFY(
            !Messages::question(QStringLiteral("是否退出") + appTitle() + QStringLiteral("？")));
        QCOMPARE(seen.text, QStringLiteral("是否退出") + appTitle() + QStringLiteral("？"));
        QStringList texts;
        for (const QString& b : seen.buttons)
            texts << shown(b);
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
    }

    // Questions whose Yes destroys data default to No: Enter alone deletes nothing.
    void destructiveQuestionsDefaultToNo()
    {
        TestDb db;
        db.exec("INSERT INTO czyrzh VALUES(0,'system','位号设置','2026-02-27 08:00:00','2026-02-27 "
                "09:00:00')");
        db.exec(
            "INSERT INTO waimxd(zhao, ksrc, jsrc, rc, czyname) VALUES(1, '2020-01-01 10:00:00', "
            "'2020-01-01 11:00:00', '2020-01-01', 'system')");
        {
            SeenBox seen;
            Frm_czyrz log;
            onNextBox(&seen);
            log.findChild<QAction*>(QStringLiteral("delete"))->trigger();
            QCOMPARE(seen.text, QStringLiteral("确认删除所有日志吗?"));
            QVERIFY(seen.noIsDefault);
            QCOMPARE(scalar("SELECT count(*) FROM czyrzh WHERE tag=0").toInt(), 1);
        }
        {
            SeenBox seen;
            FrmClearData purge;
            purge.dateBox()->setDate(QDate(2026, 1, 1));
            onNextBox(&seen);
            purge.findChild<QPushButton*>(QStringLiteral("Cmddate_0"))->click();
            QCOMPARE(seen.text, QStringLiteral("确认删除数据吗?"));
            QVERIFY(seen.noIsDefault);
            QCOMPARE(scalar("SELECT count(*) FROM waimxd").toInt(), 1);
        }
    }

    // Enter on the focused button presses that button: in a window (nothing happened before)
    // and in a dialog (its default button was pressed before).
    void enterPressesTheFocusedButton()
    {
        TestDb db;
        MessageRecorder messages;
        Form_main::instance()->show();
        auto* pw = frm_czy_password::open();
        QVERIFY(QTest::qWaitForWindowExposed(pw->window()));
        pw->window()->activateWindow();
        auto* cancel = pw->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        cancel->setFocus();
        QTRY_VERIFY(cancel->hasFocus());
        QTest::keyClick(cancel, Qt::Key_Return);
        QVERIFY(pw->closedOut());

        frmAbout about;
        auto* extra = new QPushButton(QStringLiteral("其他"), &about);
        bool extraPressed = false;
        connect(extra, &QPushButton::clicked, &about, [&] { extraPressed = true; });
        extra->setAutoDefault(false);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        about.activateWindow();
        extra->setFocus();
        QTRY_VERIFY(extra->hasFocus());
        QTest::keyClick(extra, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(extraPressed);
        QVERIFY(about.isVisible()); // not closed by its default button
    }

    // The about box is wide enough for its title.
    void aboutTitleIsNotCut()
    {
        frmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), QStringLiteral("关于") + appTitle());
        // The title in a bold title-bar face, with room for the icon and the title-bar buttons.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(about.windowTitle()) + 160;
        QVERIFY2(about.width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(about.width()).arg(needed)));
    }

    // Every menu, entry and button the manual names in 「」 is one of the front desk's, and an
    // entry named after its menu (「menu」→「entry」) is in that menu. The manual covers the day.
    void manualNamesTheMenus()
    {
        DeskFixture desk;
        desk.open();
        // The text as the cashier reads it: no mnemonic, no "1." before an entry, no spacing.
        auto plain = [](QString t) {
            static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)$"));
            static const QRegularExpression number(QStringLiteral("^&?[0-9A-Z]\\."));
            t.remove(mnemonic).remove(number).remove(QLatin1Char('&'));
            return t.simplified().remove(QLatin1Char(' '));
        };
        QHash<QString, QSet<QString>> menus; // menu -> its entries
        QSet<QString> names;
        for (QAction* m : Form_main::instance()->frameMenuBar()->actions()) {
            if (!m->menu())
                continue;
            names << plain(m->text());
            for (QAction* e : m->menu()->actions())
                if (!e->isSeparator()) {
                    names << plain(e->text());
                    menus[plain(m->text())] << plain(e->text());
                }
        }
        for (QAction* b : Form_menu::instance()->findChild<QToolBar*>()->actions())
            names << plain(b->text());
        QVERIFY(menus.contains(QStringLiteral("基础数据设置")));

        frmHelp* help = showHelp();
        const QString text = help->browser()->toPlainText();
        static const QRegularExpression quoted(QStringLiteral("「([^」]+)」"));
        int count = 0;
        for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
            QVERIFY2(names.contains(m.captured(1)), qPrintable(m.captured(1)));
            ++count;
        }
        QVERIFY(count > 20);
        static const QRegularExpression path(QStringLiteral("「([^」]+)」→「([^」]+)」"));
        for (const QRegularExpressionMatch& m : path.globalMatch(text))
            QVERIFY2(menus.value(m.captured(1)).contains(m.captured(2)), qPrintable(m.captured(0)));
        QVERIFY(!text.contains(QStringLiteral("系统设置")));
        for (const char* topic :
             {"会员登记", "存款", "商品类别设置", "商品进货", "柜台零售", "当前班次营业报告",
              "对账", "当日营业报告", "日结", "营业收入统计", "商品盘点", "锁定"})
            QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    }

    // The board's grid and the list beside it share the width: on a 1024 screen both show their
    // first columns whole side by side, on a 1366 one the grid shows all its columns and fills
    // its side.
    void boardAndListShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1024") << 1024;
        QTest::newRow("1366") << 1366;
    }
    void boardAndListShareTheWidth()
    {
        QFETCH(int, width);
        TestDb db;
        Board board;
        BoardView view(board);
        view.loadPictures();
        view.reloadGrid();
        view.reloadList({1, 2, 3, 4, 5, 6, 7, 8});
        view.resize(width - 4, 600); // the front desk's side borders
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView* grid = view.grid();
        QTreeWidget* list = view.list();
        auto rightEdge = [](QHeaderView* h, int col) {
            return h->sectionPosition(col) + h->sectionSize(col);
        };
        auto horizontal = [&](int col) {
            return Qt::Alignment(grid->model()->index(0, col).data(Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(horizontal(ColRate), Qt::AlignRight);
        QCOMPARE(horizontal(ColAmount), Qt::AlignRight);
        QCOMPARE(horizontal(ColReminder), Qt::AlignLeft);
        // The list beside it sets its rate and amount the same way.
        QTreeWidgetItem* item = list->topLevelItem(0);
        QCOMPARE(Qt::Alignment(item->textAlignment(4)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(Qt::Alignment(item->textAlignment(5)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY(!(Qt::Alignment(item->textAlignment(3)) & Qt::AlignRight));
        QHeaderView* listHead = list->header();
        QVERIFY2(rightEdge(listHead, 2) <= list->viewport()->width(),
                 qPrintable(QString::number(list->width())));
        // The grid keeps its first columns (table, start, end, time, rate) in sight.
        QVERIFY(rightEdge(grid->horizontalHeader(), 4) <= grid->viewport()->width());
        QHeaderView* gridHead = grid->horizontalHeader();
        const int last = gridHead->count() - 1;
        if (width >= 1366) {
            QCOMPARE(gridHead->offset(), 0);
            QVERIFY(rightEdge(gridHead, last) >= grid->viewport()->width() - 1);
            QVERIFY(rightEdge(gridHead, last) <= grid->viewport()->width());
            const QFontMetrics fm(gridHead->font());
            for (int c = 0; c <= last; ++c)
                QVERIFY(
                    gridHead->sectionSize(c) >=
                    fm.horizontalAdvance(grid->model()->headerData(c, Qt::Horizontal).toString()));
        }
    }

    // The help entries open the program's own manual in a window of the program.
    void helpOpensTheManual()
    {
        TestDb db;
        frmHelp* help = showHelp();
        QVERIFY(help);
        QCOMPARE(Form_main::instance()->findSubWindow(QStringLiteral("frmHelp")), help);
        const QString text = help->browser()->toPlainText();
        for (const char* words : {"开台计时", "结帐", "转台", "押金", "退出"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        QCOMPARE(showHelp(QStringLiteral("settle")), help); // one window, at the section

        Frm_czy_setup* rights = Frm_czy_setup::open();
        help->parentWidget()->close(); // its sub-window
        QTRY_VERIFY(!Form_main::instance()->findSubWindow(QStringLiteral("frmHelp")));
        rights->findChild<QAction*>(QStringLiteral("menu_help_0"))->trigger();
        QVERIFY(Form_main::instance()->findSubWindow(QStringLiteral("frmHelp")));
        Form_main::instance()->closeSubWindowsExcept();
        QTRY_VERIFY(!Form_main::instance()->findSubWindow(QStringLiteral("frmHelp")));

        MessageRecorder messages;
        Form_whdy* tables = Form_whdy::open();
        tables->runKey(QStringLiteral("Help"));
        QVERIFY(Form_main::instance()->findSubWindow(QStringLiteral("frmHelp")));
    }

    // Every password box shows a star for each typed character, not the style's own dot: the
    // login, the prompt, the password change, the card editor and the front desk.
    void passwordBoxesShowStars_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("login") << "frm_syskey" << QStringList{"text"};
        QTest::newRow("prompt") << "Form_kl" << QStringList{"Text1"};
        QTest::newRow("password change")
            << "frm_czy_password" << QStringList{"txtOld", "txtNew", "txtConfirm"};
        QTest::newRow("card editor") << "Form_hyzl_add" << QStringList{"Txtzzd_2", "Txtzzd_3"};
        QTest::newRow("front desk") << "Form_menu" << QStringList{"Txtpassword"};
    }
    void passwordBoxesShowStars()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, boxes);
        installDeskStyle();
        DeskFixture desk;
        std::unique_ptr<QWidget> own;
        QWidget* w = nullptr;
        if (window == "frm_syskey")
            own.reset(w = new frm_syskey);
        else if (window == "Form_kl")
            own.reset(w = new Form_kl);
        else if (window == "frm_czy_password")
            own.reset(w = new frm_czy_password);
        else if (window == "Form_hyzl_add")
            own.reset(w = new Form_hyzl_add);
        else
            w = desk.open();
        QCOMPARE(w->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), int('*'));
        for (const QString& name : boxes) {
            auto* box = w->findChild<QLineEdit*>(name);
            QVERIFY2(box, qPrintable(name));
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            box->clear();
            QTest::keyClicks(box, "ab1");
            QCOMPARE(box->displayText(), QStringLiteral("***"));
        }
    }

    // A heading over a selected row is drawn as over none, and a section is measured in the
    // regular face: the bold face of the Chinese glyphs, a second large font file, is never
    // needed for a heading.
    void headingsStayInTheRegularFace()
    {
        installDeskStyle();
        QHeaderView header(Qt::Horizontal);
        QStyleOptionHeader opt;
        opt.initFrom(&header);
        opt.rect = QRect(0, 0, 160, 28);
        opt.text = QStringLiteral("开台时间 12");
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        auto drawn = [&](QStyle::State extra) {
            QImage image(opt.rect.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            QStyleOptionHeader o = opt;
            o.state |= extra;
            header.style()->drawControl(QStyle::CE_HeaderLabel, &o, &p, &header);
            return image;
        };
        QCOMPARE(drawn(QStyle::State_On), drawn(QStyle::State_None));

        QFont bold = header.font();
        bold.setBold(true);
        QStyleOptionHeader measured = opt;
        measured.fontMetrics = QFontMetrics(bold);
        QCOMPARE(
            header.style()->sizeFromContents(QStyle::CT_HeaderSection, &measured, QSize(), &header),
            header.style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), &header));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
