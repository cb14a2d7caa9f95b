#pragma once

#include <QMainWindow>

class AboutFrame;
class AccountFrame;
class OutputFrame;
class QResizeEvent;
class Ui_MainWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT

    Ui_MainWindow* ui;

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Reached by the Push and Create-account pages through w.
    AccountFrame* accountFrame = nullptr;
    OutputFrame* outputFrame = nullptr;
    AboutFrame* aboutFrame = nullptr;

    void updateAbout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_tabWidget_tabBarClicked(int index);

private:
    void InitUI();
};
