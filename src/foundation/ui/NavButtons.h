#pragma once

#include <QWidget>

class QAbstractButton;

namespace velk {

// The four navigation buttons CmdMove_0..3: first, previous, next, last.
class NavButtons : public QWidget {
    Q_OBJECT
public:
    explicit NavButtons(QWidget* parent = nullptr);
    // First pair (first, previous) and second pair (next, last).
    void setPairs(bool first, bool second);
    QAbstractButton* button(int index) const { return m_buttons[index]; }
signals:
    void moveRequested(int index);

private:
    QAbstractButton* m_buttons[4];
};

} // namespace velk
