#pragma once

#include "Jobs/JobResult.h"

#include <QString>

class QLabel;

// A page's one-line account of its last job: the failed stage and why, in
// red, or the given success text; nothing while a job runs.
void clearStatusLine(QLabel* line);
void showJobResult(QLabel* line, const JobResult& result, const QString& success);
