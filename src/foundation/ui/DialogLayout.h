#pragma once
#include <QBoxLayout>
#include <QList>
#include <QWidget>

namespace velk {

// The small dialogs' one layout: their fields in a row, and their buttons below on the right.
// A field given with stretch 1 takes the free width.
inline void layOutFieldsOverButtons(QWidget* dialog, const QList<QPair<QWidget*, int>>& fields,
                                    const QList<QWidget*>& buttons)
{
    auto* row = new QHBoxLayout;
    for (const auto& [field, stretch] : fields)
        row->addWidget(field, stretch);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QWidget* b : buttons)
        buttonRow->addWidget(b);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(row);
    layout->addLayout(buttonRow);
}

} // namespace velk
