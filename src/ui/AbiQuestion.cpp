/*
 * Joins a signing job's report of a changed ABI to a Yes/No box on the page and hands the choice
 * back to the job.
 */
#include "ui/AbiQuestion.h"

#include "Jobs/SigningJob.h"

#include <QMessageBox>

void askOnAbiChange(QWidget* page, SigningJob& job)
{
    // With page as the context object, Qt drops the connection when the page is destroyed.
    QObject::connect(
        &job, &SigningJob::abiChanged, page, [page, &job](const QString& contract, const QString& details) {
            const QString text =
                QString("The node serves another ABI for %1 than the one signed with before. A contract that set "
                        "a new ABI changes it; a node that lies does too, and then what is signed is read "
                        "differently on the chain.\n\n%2\n\nSign with the new ABI?")
                    .arg(contract, details);
            // No is the default button; only an explicit Yes accepts the ABI.
            const QMessageBox::StandardButton answer =
                QMessageBox::question(page, "ABI changed", text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            job.answerAbiChange(answer == QMessageBox::Yes);
        });
}
