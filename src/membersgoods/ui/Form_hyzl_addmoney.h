#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velk {

// Puts money on the selected member card: the amount credited to the card and the amount the
// member paid.
class Form_hyzl_addmoney : public QDialog {
    Q_OBJECT
public:
    Form_hyzl_addmoney(const QString& khao, const QString& yhm, QWidget* parent = nullptr);

    // Tops the card up as "确定(&Y)" does; the window closes when it is done.
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_khao;
    QLineEdit* m_yhm;
    QLineEdit* m_je;
    QLineEdit* m_sfje;
    QPushButton* m_ok;
};

} // namespace velk
