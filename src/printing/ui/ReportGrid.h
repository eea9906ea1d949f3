#pragma once
// The read-only grid a report window shows its report table in.

#include "printing/ReportTableModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace velk {

inline QTableView* reportGrid(QWidget* parent, const QString& name, ReportTableModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    return grid;
}

} // namespace velk
