#pragma once
// The front desk: the boxes of the current table, the table board (BoardView), the toolbar of
// table commands and the seven menus from which every other window is opened (DeskMenus).
//
// Commands. Every toolbar button and menu entry is a QAction, found with action(name) or by
// objectName (the names are listed in DeskMenus.h). An entry is enabled when the operator's
// rights grant it AND it has a handler. Handlers are given with setCommand(name, handler); the
// program's list is wireCommands() in Form_menu_commands.cpp, run at every load: wire a new
// window there, in the block of its entry. Tests may give their own handlers with setCommand at
// any time. A modeless window opens through its one instance:
// openSubWindow<FrmstcsSET>("FrmstcsSET"); a modal one through execDialog.

#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowHost.h"
#include "frontdesk/Board.h"
#include "frontdesk/ui/DeskMenus.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <functional>

class QAction;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace velk {

class BoardView;
class DeskMenus;
class CardReader;
class TransferPanelView;
class LampController;

class Form_menu : public QWidget {
    Q_OBJECT
public:
    explicit Form_menu(QWidget* parent = nullptr);
    ~Form_menu() override;

    // Makes a new front desk, shows it in the main frame and runs its load.
    static Form_menu* showFrontDesk();
    // The front desk that is open, or nullptr.
    static Form_menu* instance();
    // Lets the login show the front desk.
    static void install();

    // Commands (see the top of this file).
    QAction* action(const QString& name) const;
    void setCommand(const QString& name, std::function<void()> handler);
    bool hasCommand(const QString& name) const;
    // Runs the toolbar button or menu entry as a click does (nothing when it is disabled).
    void runCommand(const QString& name);
    bool printOn() const; // the "print" button is down

    // The boxes of the current table, for the commands and the settlement.
    QComboBox* DataCombo1() const { return m_dataCombo1; }
    QLineEdit* Txtkhao() const { return m_txtkhao; }
    QLineEdit* Txtpassword() const { return m_txtpassword; }
    QLineEdit* Txtzk() const { return m_txtzk; }
    QLineEdit* Txtyj() const { return m_txtyj; }
    QLineEdit* Txttx() const { return m_txttx; }
    QLineEdit* Txtmony() const { return m_txtmony; }
    QLineEdit* TxtCkv_zc() const { return m_txtckv; }
    QLineEdit* TxtHj() const { return m_txthj; }
    QLineEdit* TxtHs() const { return m_txths; }
    QLineEdit* TxtLx() const { return m_txtlx; }
    QLineEdit* Text2() const { return m_text2; }
    QLineEdit* Text3() const { return m_text3; }
    QTableView* FlGrid() const;
    QTreeWidget* ListView1() const;
    BoardView* boardView() const { return m_boardView; }
    DeskMenus* menus() const { return m_menus; }
    QToolBar* Toolbar1() const { return m_toolbar; }
    QFrame* FZt() const;
    QFrame* Picture1() const { return m_picture1; }
    QLabel* Image1() const { return m_image1; }
    QTimer* Timer1() const { return m_timer1; }
    QTimer* Timer2() const { return m_timer2; }
    QTimer* Timer3() const { return m_timer3; }

    // The current table: the text of DataCombo1.
    QString currentTable() const;
    // Makes zhao the current table: DataCombo1, its board row in TxtHs, the open bill's card in
    // Txtkhao (empty when none), an empty password, no discount, and in Txtyj the deposit
    // recorded for a table in use (kept when none is) or the one proposed for a free table.
    void setCurrentTable(int zhao);

    // The board click on grid row row (1 for the first table): the row's table becomes the
    // current one, with its running amount and its deposit.
    void FlGridClick(int row);
    // The lamp controller and card reader links (made at load).
    LampController* lamp() const { return m_lamp; }
    CardReader* cardReader() const { return m_cardReader; }

    // Enter in Txtkhao: a table card opens or settles its table after a question; any other
    // number is a member card, whose password comes next.
    void cardEntered();
    // The lock screen ("Sd", "&1.锁定计算机"); the timers pause while it is open.
    void lockDesk();
    bool locked() const { return m_locked; }

    // The board grid by row and column: row 0 is the header, row i the i-th table.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    Board& board() { return m_board; }
    // Board pictures: 1 free table, 2 table in use (a null pixmap when missing).
    QPixmap boardPicture(int index) const;
    int boardPictureCount() const;

    // Rights read at load: the gated entries they granted.
    QSet<QString> grantedEntries() const;
    // Entries a rights field grants, by its letters ("zhda", "fjda", "zwcl", "xtgl").
    static QStringList entriesForRights(const QString& field, const QString& letters);
    // The gated entries (enabled only by a right).
    static QStringList gatedEntries();

    // Makes the beeps of the reminder (tests count them).
    std::function<void()> beeper;
    bool reminderOpen() const { return m_reminderOpen; }

public slots:
    void usersubGridStar();        // full board refresh
    void RefreshBoardRow(int row); // one row, for the table of DataCombo1
    void onTimer2();               // clock
    void onTimer3();               // board refresh
    void updateActivation();       // timers run only while the front desk is the active window
    void relogin();                // "&3.换    班"
    void exitSystem();             // "退出系统"

protected:
    // Closing the front desk (its own close button, Ctrl+F4, its window menu) is leaving the
    // program: the frame's exit question decides, and on No the desk stays as it was.
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void load();
    void wireCommands(); // Form_menu_commands.cpp
    void user_set();
    bool readRights(); // false when the operator's row could not be read
    bool onReminderDue(int row, int zhao);
    void setTimersActive(bool active);
    bool inFront() const; // shown and the active window of the program
    void openHelp();
    void togglePicture(); // "Showtp"

    // Table commands (Form_menu_tables.cpp).
    void connectTableControls();
    void jsTable();           // "js"
    void jzTable();           // "jz"
    void ShowTransferPanel(); // "zhuantai"
    void refreshAfterMove();  // after a transfer or an exchange
    void showFrmTX();
    void showFrmYj();
    void showFrmzt();
    bool currentTableInUse();
    int currentBoardRow(); // TxtHs, found from the current table
    void sendLamp(qint16 kind, const QString& table);

    Board m_board;
    BoardView* m_boardView = nullptr;
    DeskMenus* m_menus = nullptr;

    LampController* m_lamp = nullptr;
    CardReader* m_cardReader = nullptr;
    bool m_locked = false;
    bool m_timersActive = true;
    bool m_reminderOpen = false;
    bool m_reminderPending = false; // a due table found while the desk was not in front
    bool m_leaving = false;         // its close is asking the exit question

    QToolBar* m_toolbar;
    QComboBox* m_dataCombo1;
    QLineEdit* m_txtkhao;
    QLineEdit* m_txtpassword;
    QLineEdit* m_txtzk;
    QLineEdit* m_txtyj;
    QLineEdit* m_txttx;
    QLineEdit* m_txtmony;
    QLineEdit* m_txtckv;
    QLineEdit* m_txthj;
    QLineEdit* m_txths;
    QLineEdit* m_txtlx;
    QLineEdit* m_text1;
    QLineEdit* m_text2;
    QLineEdit* m_text3;
    TransferPanelView* m_fzt;
    QFrame* m_picture1;
    QLabel* m_image1;
    QLabel* m_image2;
    QTimer* m_timer1;
    QTimer* m_timer2;
    QTimer* m_timer3;
};

} // namespace velk
