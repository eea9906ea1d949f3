#pragma once
#include "foundation/ui/CursorModel.h"
#include "foundation/ui/EditorController.h"
#include "foundation/ui/EditorHooks.h"
#include "foundation/ui/EditorToolbar.h"
#include "foundation/ui/FieldSet.h"
#include "foundation/ui/NavButtons.h"
#include "foundation/ui/RecordCursor.h"
#include "membersgoods/GoodsCatalogue.h"

#include <QWidget>

class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace velk {

// The goods catalogue "商品编码": codes, names, short codes, units, prices and the member and
// non-member reductions of the goods the hall sells, kept in spzd.
class Form_spbmdy : public QWidget {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("商品编码"); }
    explicit Form_spbmdy(QWidget* parent = nullptr);
    ~Form_spbmdy() override;
    // Shows the one instance modeless in the main frame.
    static Form_spbmdy* open();

    // Runs a toolbar key as its button does.
    void runKey(const QString& key);
    EditorController* controller() const { return m_ctl; }
    RecordCursor* cursor() { return &m_cursor; }
    const CodeLevels& levels() const { return m_levels; }
    // Another level table (the shipped one has one level of three characters).
    void setLevels(const CodeLevels& levels) { m_levels = levels; }
    // The catalogue as print_set prints it: the rows shown.
    ReportTable report() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildDefinitionTab();
    QWidget* buildBrowseTab();
    EditorHooks makeHooks();
    void setEnterWalk();
    void applyGuard();
    void selectCurrentRow();
    bool checkCode();
    void enterLast();
    void find();
    void print_set(int lx);
    void pickWarehouse();
    void closeCatalogueOnce();

    CodeLevels m_levels = CodeLevels::loaded();
    RecordCursor m_cursor;
    FieldSet* m_fields = nullptr;
    EditorToolbar* m_toolbar = nullptr;
    NavButtons* m_nav = nullptr;
    EditorController* m_ctl = nullptr;
    QLineEdit* m_text[16] = {};
    int m_field[16]; // FieldSet index of each box, -1 when unbound
    QTabWidget* m_tabs = nullptr;
    QTableView* m_gridDy = nullptr;
    QTableView* m_gridLy = nullptr;
    CursorModel* m_modelDy = nullptr;
    CursorModel* m_modelLy = nullptr;
    QToolButton* m_cmdName = nullptr;
    QString m_proposalBase; // the code just stored by the Enter walk
    bool m_selecting = false;
    bool m_closed = false;
};

} // namespace velk
