#pragma once
// The lock screen: it covers the program while the cashier is away. Enter starts a five-second
// countdown in which the unlock code is typed into Text1; the code, checked once a second, lets
// Command1 ("解除锁定") close the screen. Nothing else closes it, and while it is open nothing
// else of the program can be used.

#include <QDialog>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velk {

class Formstop : public QDialog {
    Q_OBJECT
public:
    // The one-digit unlock code.
    static QString unlockCode();

    // Shows the lock screen over the program (one instance); returns it.
    static Formstop* lock();
    static Formstop* instance();

    explicit Formstop(QWidget* parent = nullptr);
    ~Formstop() override;

    QTimer* Timer1() const { return m_timer1; }
    QTimer* Timer2() const { return m_timer2; }
    QLineEdit* Text1() const { return m_text1; }
    QPushButton* Command1() const { return m_command1; }
    QLabel* Label2() const { return m_label2; }

    // The timers' ticks and the Enter key (tests drive them directly).
    void onTimer1();
    void onTimer2();
    void onEnter();

    void reject() override; // Esc does not unlock

signals:
    void unlocked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void unlock(); // Command1

    QPixmap m_picture;
    QTimer* m_timer1;
    QTimer* m_timer2;
    QLineEdit* m_text1;
    QPushButton* m_command1;
    QLabel* m_label2;
    bool m_unlocking = false;
};

} // namespace velk
