#pragma once

#include "Jobs/PushJob.h"

#include <QFrame>

#include <memory>

class OutputFrame;
struct Settings;
class Ui_PushFrame;

// Gathers one contract action and runs it as a push job; the job's requests
// and replies go to the Output panel beside the page, sections 0 to 3.
class PushFrame : public QFrame {
    Q_OBJECT

public:
    PushFrame(const Settings& settings, OutputFrame* output, QWidget* parent = nullptr);
    ~PushFrame() override;

    // Tests shorten the job's transfer timeout; the window hands the job
    // the ABIs it shares with its other jobs.
    PushJob& job() { return pushJob; }

private slots:
    void on_pushButtonImportFile_clicked();
    void on_pushButtonRefresh_clicked();
    void on_pushButtonSend_clicked();

private:
    void showJob();

    std::unique_ptr<Ui_PushFrame> ui;
    const Settings& settings;
    OutputFrame* output;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    PushJob pushJob;
};
