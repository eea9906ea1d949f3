#pragma once
// The front desk reached the way the program reaches it: a fresh database, the frame, the login
// and the front desk, with messages recorded, the end of the program recorded and the clock
// fixed.

#include "app/Form_main.h"
#include "foundation/Shell.h"
#include "foundation/ui/Frm_active.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/ui/Form_menu.h"
#include "support/WindowSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace velk::test {

// Runs the deletions the windows asked for (closed windows go away).
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

struct DeskFixture {
    TestDb db;
    MessageRecorder messages;
    EndRecorder ends;
    FakeClock clock{dt("2026-03-02 10:00:00")};

    DeskFixture() { Form_menu::install(); }
    ~DeskFixture()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frm_syskey*>(w))
                delete w;
        Frm_active::closeSplash();
        Form_main::destroyInstance();
        flushDeletes();
        showFrontDeskHook() = nullptr;
    }
    // The front desk without the login, shown in the frame as the cashier sees it.
    Form_menu* open()
    {
        Form_main::instance()->show();
        return Form_menu::showFrontDesk();
    }
    // Logs in through the login window; the operator is the first one when name is empty.
    Form_menu* login(const QString& password = QString(), const QString& name = QString())
    {
        Form_main::instance()->show();
        frm_syskey* l = frm_syskey::showLogin();
        if (!name.isEmpty())
            l->findChild<QComboBox*>("Comb")->setCurrentText(name);
        l->findChild<QLineEdit*>("text")->setText(password);
        l->findChild<QPushButton*>("Com_key_0")->click();
        flushDeletes();
        return Form_menu::instance();
    }
    // An open bill written straight into the database.
    void openBill(int zhao, const char* ksrc, const QVariant& khao = {}, double tx = 0)
    {
        db.exec("INSERT INTO waimxd(zhao, khao, ksrc, dj, dj1, czyname) VALUES(?, ?, ?, 20, 30, "
                "'system')",
                {zhao, khao, QString::fromLatin1(ksrc)});
        db.exec("UPDATE zhdy SET sybj=-1, tx=? WHERE zhao=?", {tx, zhao});
    }
};

} // namespace velk::test
