#pragma once
// The goods vouchers window, one per mode: stock received ("sr", ckv_sr) or goods sold ("zc",
// ckv_zc) to a table in use or over the counter. It starts a new voucher when it is opened and
// again whenever it comes back to the front with no voucher pending, and after every save.

#include "foundation/ui/EditorToolbar.h"
#include "foundation/ui/FieldSet.h"
#include "foundation/ui/NavButtons.h"
#include "membersgoods/Vouchers.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velk {

class Form_spgl : public QWidget {
    Q_OBJECT
public:
    // The caption of both modes, also the operator log's text.
    static QString caption() { return QStringLiteral("商品进货"); }
    // The objectName of the mode's window: "Form_spgl_sr" or "Form_spgl_zc".
    static QString windowName(VoucherMode mode);

    explicit Form_spgl(VoucherMode mode, QWidget* parent = nullptr);
    ~Form_spgl() override;

    // Sets spgl_mode and shows the mode's one window modeless in the main frame.
    static Form_spgl* open(const QString& spgl_mode);
    // The sales window for the front desk's current table: a fresh voucher takes the table when
    // it is in use.
    static Form_spgl* openSale(const QString& table);

    VoucherMode mode() const { return m_book.mode(); }
    // Runs a toolbar key as its button does.
    void runKey(const QString& key);
    // Starts a new voucher (xs_add).
    void xs_add();
    // True while a voucher is being entered (new or edited).
    bool entering() const { return m_entry; }
    // The row shown in browse state (0 on an empty list).
    qint64 currentId() const { return m_currentId; }
    // A fresh new voucher nothing was typed into.
    bool untouched() const;

    FieldSet* fields() const { return m_fields; }
    EditorToolbar* toolbar() const { return m_toolbar; }
    QLineEdit* Txtzzd(int i) const { return m_box[i]; }
    QComboBox* Combo1() const { return m_combo1; }
    QComboBox* Combzhao() const { return m_combzhao; }
    QLabel* LabJz() const { return m_labJz; }

    // Command1 and CmdDate: the goods and the date picker.
    void pickGoods();
    void pickDate();
    // Leaving the goods box while entering: the goods' name and price from the catalogue.
    void LookUpGoods();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void kongjian_enabled(bool browse);
    void zzdlock(bool locked);
    void showRow(qint64 id);
    void refreshSaleDisplay(const QSqlRecord& row);
    void setNavFromPosition();
    void move(int index);
    void save();
    void cancel();
    void edit();
    void dj_del();
    void jejs();
    void refreshTables();
    void onActivated(QMdiSubWindow* w);
    void closeLog();

    Vouchers m_book;
    FieldSet* m_fields = nullptr;
    EditorToolbar* m_toolbar = nullptr;
    NavButtons* m_nav = nullptr;
    QLineEdit* m_box[10] = {};
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combzhao = nullptr;
    QLabel* m_labJz = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_cmdDate = nullptr;

    bool m_entry = false;   // entering a voucher
    bool m_browse = true;   // toolbar in browse state
    qint64 m_editId = 0;    // the row being edited; 0 while a new voucher is entered
    qint64 m_currentId = 0; // the row shown in browse state
    bool m_logClosed = false;
    bool m_hooked = false;
    QPointer<QMdiSubWindow> m_lastActive; // the frame's sub-window active last
    bool m_filling = false;
};

} // namespace velk
