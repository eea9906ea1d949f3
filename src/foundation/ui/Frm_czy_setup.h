#pragma once
#include "foundation/Operators.h"

#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace velk {

// The operator editor: every operator with the rights groups granted to him, the items of a
// group, the maximum discount, clearing a password, deleting and adding operators. Every
// change is written at once; the front desk reads rights only at login.
//
// Tree nodes: an operator node is a top-level item (text = name, data KeyRole = name + "r");
// a group node is its child (text = group caption, TagRole = operator name). ImageRole holds
// "close", "open" or "last". Boxes: Check_0..Check_4 (groups), Check_khda_0.., Check_fjda_0..,
// Check_zwcl_0.., Check_bbsc_0.., Check_xtgl_0.. (items).
class Frm_czy_setup : public QWidget {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole, TagRole, ImageRole };

    // Shows the editor modeless in the main frame (brought to the front when already open).
    static Frm_czy_setup* open();

    explicit Frm_czy_setup(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QTreeWidgetItem* operatorNode(const QString& name) const;
    QTreeWidgetItem* groupNode(const QString& name, const QString& caption) const;
    // What a click on a node does.
    void clickNode(QTreeWidgetItem* node);
    QCheckBox* groupBox(int box) const;
    QCheckBox* itemBox(int box, int index) const;
    // The operator the editor's row points at ("" when none).
    QString currentOperator() const;

    // Called by the add-operator dialog once it has stored a new operator.
    void operatorAdded(const QString& name);

private slots:
    void onGroupBox(int box);
    void onItemBox(int box);
    void onSaveDiscount();
    void onAppend();
    void onDelete();
    void onClearPassword();
    void onExit();

private:
    void buildUi();
    void tree_nodes();
    void node_close(const QString& name);
    void node_last(const QString& caption);
    void czydele();
    QTreeWidgetItem* addOperatorNode(const QString& name);
    QTreeWidgetItem* addGroupNode(QTreeWidgetItem* parent, const QString& caption);
    void setImage(QTreeWidgetItem* node, const QString& image);
    // Makes the named operator's row the current one; false when there is none.
    bool findRow(const QString& name);
    // Finds the operator of the menu and toolbar commands and makes it current.
    bool findCommandOperator();
    OperatorRecord* current();

    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_panels = nullptr;
    QCheckBox* m_groupBoxes[5] = {};
    QList<QCheckBox*> m_itemBoxes[5];
    QLineEdit* m_txtzk = nullptr;
    QPushButton* m_command1 = nullptr;
    QMenu* m_fileMenu = nullptr;

    QList<OperatorRecord> m_ops;
    int m_current = -1;
    QTreeWidgetItem* m_selOperator = nullptr;
    QTreeWidgetItem* m_selGroup = nullptr;
    bool m_boxesOn = false;
};

} // namespace velk
