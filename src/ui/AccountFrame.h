#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>

class CreateAccountFrame;
class HttpClient;
class OutputFrame;
class QJsonDocument;
class QTextEdit;
class Ui_AccountFrame;

// The Account tab: the create-account sub-page with its own Output panel, and
// three one-request queries (an account, its transactions, the accounts it
// controls), each with a client of its own.
class AccountFrame : public QFrame {
    Q_OBJECT

public:
    explicit AccountFrame(QWidget* parent = nullptr);
    ~AccountFrame() override;

    // Shows a document as indented JSON; a null document leaves the box as it was.
    void formatPrint(const QJsonDocument& doc, QTextEdit* edit);

    // Has the create-account sub-page reload its wallet list.
    void refreshCreateAccountFrame();

    // The create-account job's view of the Output panel: a request (isRequest)
    // goes in with its title, a reply without one.
    void printCreateAccountInfo(int index, bool isRequest, const QByteArray& data, const QString& title);
    void clearOutput();

private slots:
    void on_pushButtonGetAccount_clicked();
    void on_pushButtonGetTransactions_clicked();
    void on_pushButtonGetServants_clicked();

private:
    // Builds {key: text}, shows it in the Input box and returns it as sent.
    QString packQuery(const QString& key, const QString& text, QTextEdit* input);
    void connectReplies(HttpClient* client, QTextEdit* output);

    Ui_AccountFrame* ui;
    CreateAccountFrame* createAccountFrame = nullptr;
    OutputFrame* outputFrame = nullptr;
    HttpClient* getAccountClient;
    HttpClient* getTransactionsClient;
    HttpClient* getServantsClient;
};
