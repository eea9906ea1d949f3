#pragma once
#include "membersgoods/GoodsCatalogue.h"

#include <QDialog>

class QLineEdit;

namespace velk {

// The goods search: a code range, a name and a warehouse code. OK hands the terms back; the
// cancel button and the title bar's close hand back none.
class Form_spFind : public QDialog {
    Q_OBJECT
public:
    explicit Form_spFind(QWidget* parent = nullptr);
    // The terms of the last OK; empty after a cancel.
    GoodsSearch find_where() const { return m_where; }

    // Shows the dialog modal, centred on the screen; the terms, empty when cancelled.
    static GoodsSearch ask(QWidget* parent);

private:
    QLineEdit* m_txtdj[3] = {};
    QLineEdit* m_warehouse = nullptr;
    GoodsSearch m_where;
};

} // namespace velk
