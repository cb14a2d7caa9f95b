#pragma once

#include "Jobs/AbiCache.h"

#include <QMainWindow>

#include <memory>

class AboutFrame;
class AccountFrame;
class OutputFrame;
class QResizeEvent;
struct Settings;
class Ui_MainWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT

    std::unique_ptr<Ui_MainWindow> ui;

public:
    // The pages read and change the settings, which must outlive the window.
    explicit MainWindow(Settings& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    AccountFrame* accountFrame = nullptr;
    OutputFrame* outputFrame = nullptr;
    AboutFrame* aboutFrame = nullptr;

    void updateAbout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_tabWidget_tabBarClicked(int index);

private:
    void InitUI(Settings& settings);

    // The contract ABIs read from the node, shared by the window's jobs.
    AbiCache abiCache;
};
