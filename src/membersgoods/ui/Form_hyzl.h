#pragma once
#include <QWidget>

class QLabel;
class QMenu;
class QTableView;

namespace velk {

class EditorToolbar;
class MemberListModel;
class NavButtons;

// The member list: every card with its balance and totals, and the hub for issuing, editing,
// topping up and deleting cards.
class Form_hyzl : public QWidget {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("会员管理"); }
    explicit Form_hyzl(QWidget* parent = nullptr);
    ~Form_hyzl() override;
    // Shows the one instance modeless in the main frame.
    static Form_hyzl* open();

    // Runs a toolbar key as its button does.
    void runKey(const QString& key);
    // Reads the list again; the selected card stays selected where it still exists, else the
    // row fallback (-1: the last) is.
    void refresh(int fallback = 0);

    QTableView* grid() const { return m_grid; }
    MemberListModel* model() const { return m_model; }
    // The selected card's number, empty when no row is selected.
    QString currentKhao() const;
    // True while the card editor was last opened to add a card.
    bool addFlag() const { return m_addFlag; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void select(int row);
    void addCard();
    void editCard();
    void deleteCard();
    void addMoney();
    void closeLog();

    EditorToolbar* m_toolbar = nullptr;
    NavButtons* m_nav = nullptr;
    QTableView* m_grid = nullptr;
    MemberListModel* m_model = nullptr;
    QLabel* m_image = nullptr;
    QMenu* m_popup = nullptr;
    bool m_addFlag = false;
    bool m_logClosed = false;
    bool m_watchingActivation = false;
};

} // namespace velk
