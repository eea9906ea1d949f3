#pragma once
#include <QWidget>

namespace velk {

// The about box: the application information of ClsAppname.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame (an open one comes to the front).
    static frmAbout* open();
};

} // namespace velk
