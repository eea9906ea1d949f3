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

DialogAnswerer::~DialogAnswerer() { setDialogRunner({}); }

EnterAnswer answerWithEnter(const std::function<void()>& act)
{
    EnterAnswer seen;
    std::function<void(int)> pressEnter = [&](int tries) {
        QMessageBox* box = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible())
                box = b;
        if (!box) {
            if (tries > 0)
                QTimer::singleShot(10, [&, tries] { pressEnter(tries - 1); });
            return;
        }
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    };
    QTimer::singleShot(0, [&] { pressEnter(200); });
    act();
    return seen;
}

void useOffscreenScreens(const QTemporaryDir& dir, const char* screensJson)
{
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
