#pragma once
#include "foundation/ui/EditorController.h"
#include "foundation/ui/EditorToolbar.h"
#include "foundation/ui/FieldSet.h"
#include "foundation/ui/NavButtons.h"
#include "foundation/ui/RecordCursor.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace velk {

// The hall tables: one zhdy row per table, browsed and edited with the editor-window parts.
class Form_whdy : public QWidget {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("位号设置"); }
    explicit Form_whdy(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame.
    static Form_whdy* open();

    // Runs a toolbar key as its button does.
    void runKey(const QString& key);
    EditorController* controller() const { return m_ctl; }
    RecordCursor* cursor() { return &m_cursor; }
    // False when an older file was just upgraded: the boxes stay unbound until reopened.
    bool bound() const { return m_bound; }

private:
    void buildUi();
    void fillGrids();
    void find();
    void chooseArea(int index);
    void enterLast();

    RecordCursor m_cursor;
    FieldSet* m_fields = nullptr;
    EditorToolbar* m_toolbar = nullptr;
    NavButtons* m_nav = nullptr;
    EditorController* m_ctl = nullptr;
    QLineEdit* m_text[7] = {};
    QComboBox* m_area = nullptr;
    QLabel* m_areaLabel = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_gridDy = nullptr;
    QTableWidget* m_gridLy = nullptr;
    bool m_bound = true;
    bool m_filling = false;
};

} // namespace velk
