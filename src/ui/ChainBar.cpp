/*
 * Draws the row of chain buttons and the text beside them, and keeps no chain data of its own. A
 * click passes the button's id, which is the chain's index in the settings, to
 * ChainSwitch::switchTo; the changed signal that follows makes refresh rebuild the buttons and
 * text from the settings. Changes made elsewhere through the same ChainSwitch reach the bar the
 * same way.
 */
#include "ui/ChainBar.h"

#include "ui/ChainSwitch.h"
#include "ui/Settings.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString barStyleSheet()
{
    // The selectors match the object name "chainBar" that the constructor sets; under another name
    // none of these colours would apply.
    return QStringLiteral(R"(
#chainBar, #chainBar QLabel {
    background-color: #202020;
    color: #ffffff;
}
#chainBar QPushButton {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
    padding: 0px 6px;
    min-height: 0px;
}
#chainBar QPushButton:checked {
    background-color: #3988ff;
}
)");
}

} // namespace

QString chainInUseText(const Settings& settings)
{
    const ChainEntry chain = settings.chain();
    const NodeAddress node = settings.node();
    // Six digits are enough to tell chains apart at a glance; the tooltip set in refresh carries
    // the whole id.
    const QString id =
        chain.chainId.isEmpty() ? QStringLiteral("chain id not seen yet") : "chain id " + chain.chainId.left(6) + "…";
    return QString("%1:%2 · %3%4")
        .arg(node.host, node.port, id, chain.pinned ? QStringLiteral(" · pinned") : QString());
}

ChainBar::ChainBar(ChainSwitch& chains, QWidget* parent)
    : QWidget(parent)
    , chains(chains)
    , group(new QButtonGroup(this))
{
    setObjectName("chainBar");
    // A plain QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(barStyleSheet());
    QFont font("Arial");
    font.setPointSize(9);
    setFont(font);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel("Chain:", this);
    caption->setObjectName("labelChain");
    layout->addWidget(caption);
    // A layout of its own keeps rebuilt buttons between the caption and the text, however often
    // refresh replaces them.
    buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    layout->addLayout(buttons);
    inUse = new QLabel(this);
    inUse->setObjectName("labelChainInUse");
    inUse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long address is cut at the window's edge rather than widen it.
    inUse->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(inUse, 1);
    // Clicking the chain already in use changes nothing, since switchTo then neither saves nor
    // emits changed.
    connect(group, &QButtonGroup::idClicked, &chains, &ChainSwitch::switchTo);
    connect(&chains, &ChainSwitch::changed, this, &ChainBar::refresh);
    refresh();
}

void ChainBar::refresh()
{
    const Settings& settings = chains.settings();
    // Later: the button clicked may be the one that told of the switch.
    for (QAbstractButton* button : group->buttons()) {
        // Taken out of the group and hidden at once, because deleteLater leaves the old button
        // alive until control returns to the event loop, with an id that a new button is about to
        // take.
        group->removeButton(button);
        buttons->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    for (int i = 0; i < settings.chains.size(); ++i) {
        auto* button = new QPushButton(settings.chains[i].name, this);
        button->setObjectName("chainButton");
        button->setCheckable(true);
        button->setChecked(i == settings.currentChain);
        // A click on the bar leaves the keyboard focus where the user was typing.
        button->setFocusPolicy(Qt::NoFocus);
        // The id must stay equal to the index in settings.chains, as switchTo takes it for one.
        group->addButton(button, i);
        buttons->addWidget(button);
    }
    inUse->setText(chainInUseText(settings));
    inUse->setToolTip(
        QString("%1 at %2, chain id %3")
            .arg(settings.chain().name, settings.node().url(QString()),
                settings.chain().chainId.isEmpty() ? QStringLiteral("not seen yet") : settings.chain().chainId));
}
