#pragma once

#include "Jobs/ChainIds.h"
#include "ui/ChainEntry.h"

#include <QHash>
#include <QObject>
#include <QString>

struct Settings;

// Changes the list of chains in the settings and which of them is in use,
// and saves config.ini after each change. The pages read the chain in use
// from the settings when a job starts; a job already running goes on with
// the node it started on.
class ChainSwitch : public QObject {
    Q_OBJECT

public:
    // The settings must outlive this; they get a list of one chain made from
    // their address when they have none.
    explicit ChainSwitch(Settings& settings, QObject* parent = nullptr);

    const Settings& settings() const { return values; }

    // Each returns the empty text once done, or why it was refused, with
    // nothing changed.
    QString switchTo(int index);
    // The chain in use gets the name, address and pin of edited; the chain
    // id it saw first stays.
    QString editCurrent(const ChainEntry& edited);
    // Adds the chain (its chain id not yet seen) and makes it the one in use.
    QString add(const ChainEntry& chain);
    // Removes the chain; the last one stays.
    QString remove(int index);

    // A node named chainId: the first id of the chain at its address (the
    // one in use first) is kept.
    void recordChainId(const NodeAddress& node, const TypeChainId& chainId);
    // The pinned chains that have seen their id, by their node's address;
    // where two share an address, the one in use.
    QHash<QString, ChainPin> pins() const;

signals:
    // The list or the chain in use changed.
    void changed();
    // A change applies, but config.ini was not saved: why.
    void notSaved(const QString& why);

private:
    void saved();

    Settings& values;
};
