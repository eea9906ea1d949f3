#pragma once

#include "foundation/Messages.h"
#include "foundation/Outcome.h"

#include <QSqlRecord>
#include <QString>
#include <functional>

namespace velk {

// What a window supplies to the controller. Every hook is optional; the differences between the
// windows that use the controller are set here, not in copies of it.
struct EditorHooks {
    // The record a new row starts from (defaults and the proposed key).
    std::function<QSqlRecord()> newRecord;
    // Whether the record about to be stored may be stored: a refusal keeps its own icon, a
    // database error is shown as every database path shows one.
    std::function<Outcome(const QSqlRecord&)> check;
    // Stores the record: old is empty for a new row.
    std::function<Outcome(const QSqlRecord& record, const QSqlRecord& old)> write;
    // Refusal text for deleting the record; empty when it may be deleted.
    std::function<QString(const QSqlRecord&)> deleteRefusal;
    std::function<bool(const QSqlRecord&, QString* error)> remove;
    QString deleteQuestion;
    MsgIcon deleteIcon = MsgIcon::Question;
    // Key column used to find a stored row again after an edit.
    QString keyColumn;
    // Runs after the current row or the list changed (grids, labels).
    std::function<void()> changed;

    // Runs after the rows were read again (before changed): a list model resets here.
    std::function<void()> listChanged;
    // Runs after every state switch and every change of the current row, after the state's own
    // settings: a window's guard (which row may be deleted or re-keyed) goes on top of them.
    std::function<void()> guard;
    // Where a delete leaves the list: its first row, or the row after the deleted one (the last
    // when the deleted one was the last).
    enum class AfterDelete { First, NextElseLast };
    AfterDelete afterDelete = AfterDelete::First;
    // How the navigation buttons are set after a move: by the step past either end (Marks), or
    // by the position reached (Position: on the first row the first pair is off, on the last
    // the second).
    enum class NavRule { Marks, Position };
    NavRule navRule = NavRule::Marks;
    // The keys runKey hands on: "PrintView" is print(1), "print" print(2); "Find"; "Calc" (none
    // set: startCalculator); "Help" (none: nothing); "Quit" (none: the window closes).
    std::function<void(int lx)> print;
    std::function<void()> find;
    std::function<void()> calc;
    std::function<void()> help;
    std::function<void()> quit;
};

} // namespace velk
