#pragma once

#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace velk {

// The field boxes of a window, each bound by hand to a column, with an Enter walk.
class FieldSet : public QObject {
    Q_OBJECT
public:
    explicit FieldSet(QObject* parent = nullptr) : QObject(parent) {}
    int add(QLineEdit* box, const QString& column);
    int size() const { return int(m_fields.size()); }
    QLineEdit* box(int i) const { return m_fields[i].box; }
    QString column(int i) const { return m_fields[i].column; }
    QString text(int i) const;

    // Shows the record's values; a field whose column the record lacks is emptied.
    void load(const QSqlRecord& record);
    // The record with each field's column set to its box text (empty text as Null).
    QSqlRecord collect(QSqlRecord base) const;
    void setLocked(bool locked);
    void setLocked(int from, int to, bool locked);

    // Enter in box index: check (false keeps the focus there), then focus to next (-1: stay),
    // then then(). With leaveActsAsEnter, leaving the box for another control of the window
    // runs the check too; the focus stays where the operator put it unless the check fails, or
    // moves on to next with leaveMovesOn. A value the check refused is not checked again on
    // leaving until it is changed: its message is shown once.
    struct Step {
        std::function<bool()> check;
        int next = -1;
        std::function<void()> then;
        bool leaveActsAsEnter = false;
        bool leaveMovesOn = false;
        // A control the box may be left for without moving on (one that shares its place).
        QWidget* leaveFreelyFor = nullptr;
    };
    void setStep(int index, Step step);
    // Runs the step of box index as Enter does (tests and the window use it).
    void enter(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QLineEdit* box;
        QString column;
        Step step;
        bool refused; // the check refused the value the box holds
    };
    void runStep(int index, bool leaving);
    bool leavesWithinWindow(QWidget* box) const;
    QList<Field> m_fields;
    bool m_inStep = false;
};

} // namespace velk
