#pragma once
// The window kit: what every window built in code needs. Controls are made already named, so
// that a test (and the next developer) finds each one by the name the window's design gives it
// (`Text1(5)` is "Text1_5"); and a window's visit is logged in the operator log as one object.
//
//     auto* name = kit::lineEdit(this, "txtName");
//     auto* ok = kit::button(this, "cmdOK", QStringLiteral("确定(&Y)"));
//     m_visit = new OperatorLogVisit(this, caption()); // in the constructor, after the caption

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QToolBar>
#include <utility>

namespace velk {

namespace kit {

// A new control of type W owned by parent and named name; args go before the parent in W's
// constructor (a text, a date, rows and columns ...).
template <class W, class... Args> W* named(QWidget* parent, const QString& name, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    return w;
}

inline QLabel* label(QWidget* parent, const QString& name, const QString& text = {})
{
    return named<QLabel>(parent, name, text);
}

inline QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& text = {})
{
    return named<QLineEdit>(parent, name, text);
}

// A box whose typing shows as dots, at most maxLength characters (0: no limit of its own).
inline QLineEdit* passwordEdit(QWidget* parent, const QString& name, int maxLength = 0)
{
    QLineEdit* e = lineEdit(parent, name);
    e->setEchoMode(QLineEdit::Password);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The box takes at most what its column holds; a column without a width leaves the box as it is.
void limitToColumn(QLineEdit* box, const QString& table, const QString& column);

// Each box of a set of bound fields (size(), box(i), column(i)) limited to its column of table.
template <class Fields> void limitToColumns(const Fields& fields, const QString& table)
{
    for (int i = 0; i < fields.size(); ++i)
        limitToColumn(fields.box(i), table, fields.column(i));
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    return named<QPushButton>(parent, name, text);
}

inline QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text)
{
    return named<QCheckBox>(parent, name, text);
}

// A list the operator picks from (not editable).
inline QComboBox* comboBox(QWidget* parent, const QString& name)
{
    auto* c = named<QComboBox>(parent, name);
    c->setEditable(false);
    return c;
}

// A date box in the program's date form (yyyy-MM-dd) with a calendar to pick from.
inline QDateEdit* dateEdit(QWidget* parent, const QString& name, const QDate& date = {})
{
    auto* d = named<QDateEdit>(parent, name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    if (date.isValid())
        d->setDate(date);
    return d;
}

// A toolbar button: an action named by its key ("find", "exit"), as tests trigger it.
inline QAction* toolAction(QToolBar* bar, const QString& key, const QString& text,
                           const QIcon& icon = {})
{
    QAction* a = icon.isNull() ? bar->addAction(text) : bar->addAction(icon, text);
    a->setObjectName(key);
    return a;
}

} // namespace kit

// The operator-log row of one visit to a window: opened when the visit is made (at the window's
// load), closed once when the window closes, or at the latest when the window goes away, for
// the operator logged in at that moment. Made a child of the window; the window needs no code
// of its own. The row is closed only when the window really closes (its close accepted), so it
// is closed before anything that follows the close, such as the backup at the program's end.
class OperatorLogVisit : public QObject {
public:
    OperatorLogVisit(QWidget* window, const QString& caption);
    ~OperatorLogVisit() override;

    // Closes the row now (again does nothing).
    void close();
    bool closed() const { return m_closed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_caption;
    bool m_closed = false;
};

} // namespace velk
