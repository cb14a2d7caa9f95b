/*
 * Turns an account summary into rows of a label and a value, and makes cells that are cut short
 * readable. showAccountSummary empties the tree and rebuilds it from the top, using small text
 * helpers that put "not given" where the summary has no value. offerWholeCells does not depend on
 * the filling: it hangs a tooltip filter and a copy action on the tree, and both look up the cell
 * at the moment of use. It is therefore needed once per tree and goes on working after each
 * refill.
 */
#include "ui/AccountSummaryTree.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

namespace {

const QString unknown = QStringLiteral("not given");

QString amount(const std::optional<long long>& value, const QString& unit)
{
    // An absent value and a negative one differ: no value gives "not given", -1 gives "unlimited",
    // and 0 with "bytes" gives "0 bytes".
    if (!value)
        return unknown;
    return *value < 0 ? QStringLiteral("unlimited") : QStringLiteral("%1 %2").arg(*value).arg(unit);
}

QTreeWidgetItem* line(QTreeWidgetItem* parent, const QString& item, const QString& value)
{
    return new QTreeWidgetItem(parent, {item, value});
}

void addPermission(QTreeWidgetItem* permissions, const PermissionSummary& permission)
{
    const QString threshold = permission.threshold ? QString::number(*permission.threshold) : unknown;
    auto* node = line(permissions, permission.name, QStringLiteral("threshold %1").arg(threshold));
    if (!permission.parent.isEmpty())
        line(node, "parent", permission.parent);
    for (const QString& key : permission.keys)
        line(node, "key", key);
    for (const QString& account : permission.accounts)
        line(node, "account", account);
    for (const QString& wait : permission.waits)
        line(node, "wait", wait);
}

QString ramText(const AccountSummary& summary)
{
    return QStringLiteral("%1 used of %2").arg(amount(summary.ramUsage, "bytes"), amount(summary.ramQuota, "bytes"));
}

QString bandwidthText(
    const QString& staked, const std::optional<long long>& weight, const ResourceLimit& limit, const QString& unit)
{
    // The staked text wins when there is one; otherwise the bare weight stands in, so a weight of
    // 10000 reads "staked 10000 units".
    const QString stake = !staked.isEmpty() ? staked : amount(weight, "units");
    return QStringLiteral("staked %1; used %2 of %3, %4 available")
        .arg(stake, amount(limit.used, unit), amount(limit.max, unit), amount(limit.available, unit));
}

QString contractText(const QString& codeHash)
{
    // Tested before isNoCode, so that a hash nobody reported reads "not given" and not "none".
    if (codeHash.isEmpty())
        return unknown;
    return isNoCode(codeHash) ? QStringLiteral("none") : QStringLiteral("code hash %1").arg(codeHash);
}

// Shows a cell's whole text on hover when the cell is too narrow for it.
class WholeCellTips : public QObject {
public:
    // The tree is the parent and so deletes the filter; nobody else needs to keep the pointer.
    explicit WholeCellTips(QTreeWidget* tree)
        : QObject(tree)
        , tree(tree)
    {
        // Tooltip events of an item view arrive at its viewport, and their positions are in the
        // viewport's coordinates, as indexAt expects.
        tree->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = tree->indexAt(help->pos());
        // Off any row the index is invalid and its data is just empty text, so reading it before
        // the validity check does no harm.
        const QString text = index.data().toString();
        if (index.isValid() && isCut(index, text))
            QToolTip::showText(help->globalPos(), text, tree->viewport(), tree->visualRect(index));
        else
            QToolTip::hideText();
        // The event ends here even when no tip is shown, so the view's own tooltip handling does
        // not run after it.
        return true;
    }

private:
    // The delegate leaves a margin of the focus frame's width on each side.
    bool isCut(const QModelIndex& index, const QString& text) const
    {
        // Counted on both sides: with a margin of 3 in all, a text 95 pixels wide needs 101 and is
        // cut in a cell of 100.
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        return tree->fontMetrics().horizontalAdvance(text) + 2 * margin > tree->visualRect(index).width();
    }

    QTreeWidget* tree;
};

} // namespace

void offerWholeCells(QTreeWidget* tree)
{
    new WholeCellTips(tree);
    auto* copy = new QAction(QObject::tr("Copy"), tree);
    copy->setObjectName("actionCopyCell");
    copy->setShortcut(QKeySequence::Copy);
    // The copy keys act only while the tree itself has the focus, so they stay free for text
    // fields elsewhere in the window.
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, tree, [tree] {
        const QModelIndex index = tree->currentIndex();
        if (index.isValid())
            QApplication::clipboard()->setText(index.data().toString());
    });
    tree->addAction(copy);
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void showAccountSummary(QTreeWidget* tree, const AccountSummary& summary)
{
    tree->clear();
    QTreeWidgetItem* root = tree->invisibleRootItem();
    line(root, "Account", summary.name);
    line(root, "Created", summary.created.isEmpty() ? unknown : summary.created);
    auto* permissions = line(root, "Permissions", QString::number(summary.permissions.size()));
    for (const PermissionSummary& permission : summary.permissions)
        addPermission(permissions, permission);
    line(root, "RAM", ramText(summary));
    line(root, "NET", bandwidthText(summary.netStaked, summary.netWeight, summary.netLimit, "bytes"));
    line(root, "CPU", bandwidthText(summary.cpuStaked, summary.cpuWeight, summary.cpuLimit, "us"));
    line(root, "Core balance", summary.coreBalance.isEmpty() ? unknown : summary.coreBalance);
    line(root, "Contract", contractText(summary.codeHash));
    // Expanded before the column is measured, so that the indented rows under Permissions count
    // towards its width.
    tree->expandAll();
    tree->resizeColumnToContents(0);
}
