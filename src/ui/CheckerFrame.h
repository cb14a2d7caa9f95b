#pragma once

#include "Jobs/ChainIdQuery.h"

#include <QFrame>

#include <memory>

struct Settings;
class Ui_CheckerFrame;

// Checks offline whether a signature over a transaction given as JSON was
// made with the key of a given public key, over a chain id the user gives
// or has filled from the node's get_info.
class CheckerFrame : public QFrame {
    Q_OBJECT

public:
    explicit CheckerFrame(const Settings& settings, QWidget* parent = nullptr);
    ~CheckerFrame() override;

private slots:
    void on_pushButtonCheck_clicked();
    void on_pushButtonChainId_clicked();
    void chainIdReturned(const JobResult& result);

private:
    std::unique_ptr<Ui_CheckerFrame> ui;
    const Settings& settings;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a field that is gone.
    ChainIdQuery chainIdQuery;
};
