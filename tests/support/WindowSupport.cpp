/*
 * Test helpers for window tests. Before main it registers the main form as window host and
 * installs message boxes, so every window test gets them. DialogAnswerer routes modal dialogs to a
 * handler for as long as it exists. onNextBox polls for a visible QMessageBox, records it and
 * answers it. useOffscreenScreens points the offscreen platform at a screens file.
 */
#include "support/WindowSupport.h"

#include "app/Form_main.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/MessageBoxes.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace velk::test {

namespace {
void setUpWindowLayer()
{
    Form_main::registerHost();
    installMessageBoxes();
}
// Linked as an object file into every window test, so this runs before main().
[[maybe_unused]] const bool registered = (setWindowLayerSetup(&setUpWindowLayer), true);
} // namespace

DialogAnswerer::DialogAnswerer(std::function<int(QDialog*)> handler) : m_handler(std::move(handler))
{
    setDialogRunner([this](QDialog* d) {
        ++count;
        seen << d->objectName();
        return m_handler(d);
    });
}

// The runner's lambda captures this, so clearing it here stops calls into a destroyed object.
DialogAnswerer::~DialogAnswerer() { setDialogRunner({}); }

void onNextBox(SeenBox* seen, QMessageBox::StandardButton click)
{
    // The lambda holds the shared_ptr to itself, so retry timers keep it alive after onNextBox
    // returns; seen must outlive the answer.
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [seen, click, attempt](int tries) {
        QMessageBox* box = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible())
                box = b;
        // No box yet: retry in 10 ms until tries hits zero, then give up, leaving seen untouched.
        if (!box) {
            if (tries > 0)
                QTimer::singleShot(10, [attempt, tries] { (*attempt)(tries - 1); });
            return;
        }
        seen->text = box->text();
        seen->title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            seen->buttons << b->text();
        seen->noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        seen->width = box->frameGeometry().width();
        if (click != QMessageBox::NoButton)
            box->button(click)->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    };
    // The first attempt runs from the event loop with 300 retries, about three seconds of polling.
    QTimer::singleShot(0, [attempt] { (*attempt)(300); });
}

SeenBox answerWithEnter(const std::function<void()>& act)
{
    SeenBox seen;
    onNextBox(&seen);
    // The timer is queued before act, so it can fire inside the box's modal loop.
    act();
    return seen;
}

void useOffscreenScreens(const QTemporaryDir& dir, const char* screensJson)
{
    // The environment changes only on the offscreen platform with a valid dir and a writable file.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !dir.isValid())
        return;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(R"({"screens": )");
    f.write(screensJson);
    f.write("}");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}

} // namespace velk::test
