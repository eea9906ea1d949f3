#pragma once
#include "foundation/Parameters.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace velk {

// The parameter window: one row per parameter (key, value, help text); the values are written
// back by "保存设置的参数" and take effect at the next start.
class FrmstcsSET : public QWidget {
    Q_OBJECT
public:
    explicit FrmstcsSET(QWidget* parent = nullptr);

    // Shows the window in the main frame, or brings the open one to the front.
    static FrmstcsSET* open();

    int rowCount() const { return static_cast<int>(m_rows.size()); }

public slots:
    void saveValues();  // Cmduser
    void closeWindow(); // Command1

private:
    void btset();

    QScrollArea* m_scroll;
    QWidget* m_picture;
    QGridLayout* m_grid;
    QList<ParameterRow> m_rows;
    QList<QLabel*> m_keys;
    QList<QLineEdit*> m_values;
    QList<QLabel*> m_help;
};

} // namespace velk
