// The least a tabbed Qt window costs to show: a QMainWindow whose central
// widget is a tab widget with six empty pages.
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    QTabWidget* tabs = new QTabWidget(&window);
    for (const char* title : {"Wallet", "Account", "Push", "Get Table", "Checker", "Settings"})
        tabs->addTab(new QWidget(tabs), title);
    window.setCentralWidget(tabs);
    window.showMaximized();
    return app.exec();
}
