/*
 * Applies each change to the shared settings first, then goes through saved, which writes them out
 * and tells the listeners. The address of the chain in use is kept in the settings' own fields, so
 * that chain is read through values.chain() and not straight from the list. Refusals return their
 * reason before saved is reached.
 */
#include "ui/ChainSwitch.h"

#include "ui/Settings.h"

namespace {

NodeAddress addressOf(const ChainEntry& chain)
{
    return NodeAddress::fromTyped(chain.base_url, chain.url_port);
}

} // namespace

ChainSwitch::ChainSwitch(Settings& settings, QObject* parent)
    : QObject(parent)
    , values(settings)
{
    values.ensureChains();
}

void ChainSwitch::saved()
{
    // A failed write does not undo the change: notSaved gives the reason, and changed still
    // follows because the settings in memory are different.
    const QString unsaved = saveSettings(values.dataFolder, values);
    if (!unsaved.isEmpty())
        emit notSaved(unsaved);
    emit changed();
}

QString ChainSwitch::switchTo(int index)
{
    values.ensureChains();
    // Indexes count from 0 but the message counts from 1, so index 5 is reported as chain 6.
    if (index < 0 || index >= values.chains.size())
        return QString("There is no chain %1.").arg(index + 1);
    if (index != values.currentChain) {
        values.useChain(index);
        saved();
    }
    return QString();
}

QString ChainSwitch::editCurrent(const ChainEntry& edited)
{
    values.ensureChains();
    const QString problem = chainNameProblem(edited.name, values.chains, values.currentChain);
    if (!problem.isEmpty())
        return problem;
    ChainEntry& current = values.chains[values.currentChain];
    current.name = edited.name;
    current.pinned = edited.pinned;
    // The address goes to the settings' own fields, while name and pin go to the list entry;
    // chainId is left alone.
    values.base_url = edited.base_url;
    values.url_port = edited.url_port;
    values.history_api = edited.history_api;
    saved();
    return QString();
}

QString ChainSwitch::add(const ChainEntry& chain)
{
    values.ensureChains();
    if (values.chains.size() >= maxChains)
        return QString("Ferrowick keeps at most %1 chains: remove one first.").arg(maxChains);
    const QString problem = chainNameProblem(chain.name, values.chains, -1);
    if (!problem.isEmpty())
        return problem;
    ChainEntry added = chain;
    // An id copied along from another entry would block recordChainId, which fills only an empty
    // one.
    added.chainId.clear();
    values.chains.append(added);
    values.useChain(values.chains.size() - 1);
    saved();
    return QString();
}

QString ChainSwitch::remove(int index)
{
    values.ensureChains();
    if (index < 0 || index >= values.chains.size())
        return QString("There is no chain %1.").arg(index + 1);
    if (values.chains.size() == 1)
        return QString("\"%1\" is the only chain: add another one before removing it.").arg(values.chains[0].name);
    if (index == values.currentChain) {
        // The neighbour takes over, so that its address is the one in use.
        values.useChain(index == 0 ? 1 : index - 1);
    }
    values.chains.remove(index);
    // Later entries have moved down by one: with chain 2 in use, removing chain 0 makes it chain
    // 1, still the same chain.
    if (values.currentChain > index)
        --values.currentChain;
    saved();
    return QString();
}

void ChainSwitch::recordChainId(const NodeAddress& node, const TypeChainId& chainId)
{
    values.ensureChains();
    const QString key = ChainIds::addressKey(node);
    // The chain in use is tried first, then the rest in list order: with chain 2 of four in use,
    // 2, 0, 1, 3.
    QVector<int> order {values.currentChain};
    for (int i = 0; i < values.chains.size(); ++i) {
        if (i != values.currentChain)
            order.append(i);
    }
    for (int i : order) {
        ChainEntry& chain = values.chains[i];
        const ChainEntry address = i == values.currentChain ? values.chain() : chain;
        if (ChainIds::addressKey(addressOf(address)) != key)
            continue;
        // Stops at the first chain with this address even if its id differs, so neither it nor a
        // later chain sharing the address is changed.
        if (!chain.chainId.isEmpty())
            return;
        chain.chainId = QString::fromStdString(chainId.toHex());
        saved();
        return;
    }
}

QHash<QString, ChainPin> ChainSwitch::pins() const
{
    QHash<QString, ChainPin> byAddress;
    auto pinOf = [&byAddress](const ChainEntry& chain) {
        // Text that does not parse as an id, the empty one included, yields no pin even when the
        // chain is marked pinned.
        const std::optional<TypeChainId> id = TypeChainId::fromHex(chain.chainId.toStdString());
        if (chain.pinned && id)
            byAddress.insert(ChainIds::addressKey(addressOf(chain)), {chain.name, *id});
    };
    for (int i = 0; i < values.chains.size(); ++i) {
        if (i != values.currentChain)
            pinOf(values.chains[i]);
    }
    const ChainEntry current = values.chain();
    // Removed even if the chain in use is not pinned; otherwise another chain's pin would apply to
    // the address they share.
    byAddress.remove(ChainIds::addressKey(addressOf(current)));
    pinOf(current);
    return byAddress;
}
