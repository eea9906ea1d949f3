#pragma once
// The lock screen: it covers the program while the cashier is away. Enter starts a five-second
// countdown in which the unlock code is typed into Text1; the code, checked once a second, lets
// Command1 ("解除锁定") close the screen. Nothing else closes it, and while it is open nothing
// else of the program can be used.
//
// It covers the whole screen the frame is on, as a window no window manager handles (it cannot
// be moved, minimized or put behind by the manager's keys or buttons), holding the keyboard and
// the mouse; should it be hidden or put down all the same, it comes back. Belt and braces, the
// frame's work area (the board, its amounts and cards, every open window) is hidden until unlock.

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;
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
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void unlock(); // Command1
    // Puts the lock back over the whole screen, on top, shown and holding keyboard and mouse
    // (its own timer runs it while the lock is up).
    void keepCovering();
    void hideWorkArea();
    void releaseInput();

    QPixmap m_picture;
    QTimer* m_timer1;
    QTimer* m_timer2;
    QLineEdit* m_text1;
    QPushButton* m_command1;
    QLabel* m_label2;
    QTimer* m_cover;
    QPointer<QScreen> m_screen;      // the screen it covers
    QPointer<QWidget> m_frame;       // put down meanwhile, it comes back at unlock
    QPointer<QWidget> m_hiddenArea;  // the frame's work area, hidden while locked
    QPointer<QWidget> m_focusBefore; // where the cashier was typing
    bool m_unlocking = false;
    bool m_offScreen = false; // not on screen at the last tick
};

} // namespace velk
