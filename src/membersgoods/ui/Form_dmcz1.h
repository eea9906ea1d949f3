#pragma once
// The goods picker of the goods vouchers: one goods item of the catalogue by name. Its results
// live for the whole run and are read by the caller after the dialog has closed.

#include "foundation/Money.h"

#include <QDialog>
#include <QString>

class QListWidget;

namespace velk {

// "商品帮助": the goods picker.
class Form_dmcz1 : public QDialog {
    Q_OBJECT
public:
    explicit Form_dmcz1(QWidget* parent = nullptr);

    // Results: pickOK after the last close; the name and exact unit price of the last goods
    // picked (left as they were by a close that picked nothing).
    static bool pickOK;
    static QString pickName;
    static Money pickPrice;

    // Shows the picker modally at the global position pos (a null point: centred); true when
    // a goods line was picked.
    static bool pick(QWidget* parent, const QPoint& pos = {});

    QListWidget* Listly() const { return m_list; }

public slots:
    void ok();     // CmdYes, a double click or Enter in the list
    void cancel(); // CmdNo

private:
    QListWidget* m_list;
};

} // namespace velk
