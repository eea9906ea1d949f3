#include "support/WindowSupport.h"

#include "app/Form_main.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/MessageBoxes.h"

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

} // namespace velk::test
