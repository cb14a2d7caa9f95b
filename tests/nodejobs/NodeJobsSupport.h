#pragma once

#include "RecordingProxy.h"

#include <QString>
#include <QStringList>

#include <memory>

class MainWindow;
class OutputFrame;
class QWidget;
struct Settings;

// The public development key pair, which the simulated node gives eosio and
// eosio.token at genesis.
extern const QString devPrivateKey;
extern const QString devPublicKey;

// The settings every test window is given.
Settings& testSettings();

// Points the pages of every test window at a loopback port.
void pointAt(quint16 port);

// Types into a line edit as a user would, so its validator applies.
void typeInto(QWidget* root, const char* name, const QString& text);
void setPlainText(QWidget* root, const char* name, const QString& text);
QString plainText(QWidget* root, const char* name);

// One section of an Output panel as shown.
struct SectionView {
    QString title;
    QString request;
    QString response;
};
SectionView section(OutputFrame* panel, int index);

// A new wallet, left unlocked, holding the given private keys; returns its
// password.
QString unlockedWallet(const QString& name, const QStringList& wifs);

// Texts among the bodies that would give away a secret: anything shaped like
// a WIF private key, and each known secret (passwords, private keys as WIF
// and as hexadecimal bytes).
QStringList secretsSent(const QList<RecordingProxy::Request>& requests, const QStringList& known);

// A shown main window on testSettings().
class JobWindow {
public:
    JobWindow();
    ~JobWindow();
    JobWindow(const JobWindow&) = delete;
    JobWindow& operator=(const JobWindow&) = delete;

    const std::unique_ptr<MainWindow> window;
};
