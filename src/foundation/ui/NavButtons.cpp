/*
 * Builds four buttons in a row and reports each click as moveRequested with the button's index,
 * from 0 for first to 3 for last.
 */
#include "foundation/ui/NavButtons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace velk {

NavButtons::NavButtons(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    const char* texts[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("CmdMove_%1").arg(i));
        b->setText(QString::fromLatin1(texts[i]));
        lay->addWidget(b);
        // i is captured by value, so each button emits its own index.
        connect(b, &QToolButton::clicked, this, [this, i] { emit moveRequested(i); });
        m_buttons[i] = b;
    }
}

void NavButtons::setPairs(bool first, bool second)
{
    // Buttons 0 and 1 share one flag, and buttons 2 and 3 share the other.
    m_buttons[0]->setEnabled(first);
    m_buttons[1]->setEnabled(first);
    m_buttons[2]->setEnabled(second);
    m_buttons[3]->setEnabled(second);
}

// ---- EditorToolbar

} // namespace velk
