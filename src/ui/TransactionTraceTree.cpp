/*
 * Turns a transaction's trace into a tree of text lines: the tree is cleared, then the actions are
 * walked depth first, each one's inline actions becoming its children.
 */
#include "ui/TransactionTraceTree.h"

#include <QTreeWidget>

namespace {

// One line however much the action printed: its line breaks written as \n.
QString consoleLine(const QString& console)
{
    // Line breaks at the end are dropped before the rest are escaped, so "a", break, "b", break
    // reads a\nb.
    QString text = console;
    while (text.endsWith('\n'))
        text.chop(1);
    return text.replace('\n', QStringLiteral("\\n"));
}

void addActions(QTreeWidgetItem* parent, const std::vector<ActionTrace>& actions)
{
    for (const ActionTrace& action : actions) {
        auto* item = new QTreeWidgetItem(parent, {actionTraceLine(action)});
        addActions(item, action.inlines);
    }
}

} // namespace

QString actionTraceLine(const ActionTrace& action)
{
    // One call with all three values, so a %2 inside a name is not taken for a placeholder.
    QString line = QString("%1: %2::%3").arg(action.receiver, action.contract, action.action);
    if (!action.console.isEmpty())
        line += QString(", printed \"%1\"").arg(consoleLine(action.console));
    if (!action.returnValue.isEmpty())
        line += ", returned " + action.returnValue;
    if (!action.returnNote.isEmpty())
        line += QString(" (%1)").arg(action.returnNote);
    if (!action.except.isEmpty())
        line += ", failed: " + action.except;
    return line;
}

void showTransactionTrace(QTreeWidget* tree, const TransactionTrace& trace)
{
    tree->clear();
    addActions(tree->invisibleRootItem(), trace.actions);
    tree->expandAll();
}
