/*
 * Judges whether a get_info reply is fit to build a transaction on, giving back a sentence for the
 * user or an empty string. The block id is checked before the clock, so a reply wrong in both is
 * reported for its id.
 */
#include "Jobs/NodeInfoCheck.h"

#include <QRegularExpression>

namespace {

QString blockIdProblem(const QString& id)
{
    static const QRegularExpression hex("^[0-9a-fA-F]{64}$");
    if (hex.match(id).hasMatch())
        return QString();
    return QString("The node's head_block_id is not 64 hexadecimal digits: \"%1\". A transaction cannot refer to "
                   "that block; nothing was signed.")
        .arg(id.left(80));
}

QString clockProblem(const QString& text, const QDateTime& now)
{
    const QDateTime head = nodeTime(text);
    if (!head.isValid())
        return QString("The node's head_block_time is not a time: \"%1\"; nothing was signed.").arg(text.left(80));
    // Positive when the node is ahead. With now 10:00:00 and a head of 11:30:00 the gap is 5400,
    // over the 3600 allowed, and reads "90 minutes ahead of"; exactly 3600 still passes.
    const qint64 gap = now.secsTo(head);
    if (qAbs(gap) <= maxClockGapSeconds)
        return QString();
    return QString("The node's head block time %1 is %2 minutes %3 this machine's clock (%4 UTC): either the clock "
                   "is wrong or the node is stalled or not the one you meant. Nothing was signed.")
        .arg(head.toString(Qt::ISODate))
        .arg(qAbs(gap) / 60)
        .arg(gap > 0 ? "ahead of" : "behind")
        .arg(now.toUTC().toString(Qt::ISODate));
}

} // namespace

QDateTime nodeTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text without a zone is parsed as local time; this relabels the same digits as UTC and shifts
    // nothing.
    time.setTimeSpec(Qt::UTC);
    return time;
}

QString nodeInfoProblem(const QJsonObject& info, const QDateTime& now)
{
    const QString idProblem = blockIdProblem(info.value("head_block_id").toString());
    if (!idProblem.isEmpty())
        return idProblem;
    return clockProblem(info.value("head_block_time").toString(), now);
}
