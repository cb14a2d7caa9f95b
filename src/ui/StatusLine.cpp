#include "ui/StatusLine.h"

#include <QLabel>

void clearStatusLine(QLabel* line)
{
    line->clear();
}

void showJobResult(QLabel* line, const JobResult& result, const QString& success)
{
    if (result.ok) {
        line->setStyleSheet("background-color: rgb(37, 37, 37);\ncolor: rgb(120, 220, 140);");
        line->setText(success);
        return;
    }
    line->setStyleSheet("background-color: rgb(37, 37, 37);\ncolor: rgb(255, 90, 90);");
    line->setText(QString("%1 failed: %2").arg(result.stage, result.reason));
}
