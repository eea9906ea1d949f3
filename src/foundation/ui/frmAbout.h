#pragma once
#include <QDialog>

namespace velk {

// The about box: the application information of ClsAppname.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    // Shows it modal.
    static void showModal(QWidget* parent = nullptr);
};

} // namespace velk
