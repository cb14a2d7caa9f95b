/*
 * Connects a signing job's chain id warning to a modal question on the page, and hands the answer
 * back to the job in the same handler.
 */
#include "ui/ChainIdQuestion.h"

#include "Jobs/SigningJob.h"

#include <QMessageBox>

void askOnChainIdChange(QWidget* page, SigningJob& job)
{
    QObject::connect(&job, &SigningJob::chainIdChanged, page, [page, &job](const QString& before, const QString& now) {
        const QString text = QString("The node now names chain id\n%1\nbut named\n%2\nbefore. It may be another "
                                     "chain behind the same address, or a node that lies.\n\nSign for the new chain "
                                     "id?")
                                 .arg(now, before);
        // No is the default button and also what Escape gives, so only a deliberate Yes accepts
        // the new id.
        const QMessageBox::StandardButton answer =
            QMessageBox::question(page, "Chain id changed", text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        job.answerChainIdChange(answer == QMessageBox::Yes);
    });
}
