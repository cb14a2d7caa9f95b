#pragma once

#include "Jobs/ConnectSurvey.h"

#include <QFrame>

#include <memory>

class ChainSwitch;
struct ChainEntry;
class JobStatusLine;
class QLabel;
struct Settings;
class Ui_SettingsFrame;

// Chooses the node of the chain in use: saves its name, host, port and pin,
// then shows the node's get_info reply and, on the status line, what CONNECT
// found there. Add chain saves what is typed as a new chain, which is then
// the one in use; Remove chain removes the one in use.
class SettingsFrame : public QFrame {
    Q_OBJECT

public:
    // Changes the chain list through chains, the window's, or one of the
    // page's own when none is given.
    explicit SettingsFrame(Settings& settings, QWidget* parent = nullptr, ChainSwitch* chains = nullptr);
    ~SettingsFrame() override;

private slots:
    void on_pushButtonConnect_clicked();
    void on_pushButtonAddChain_clicked();
    void on_pushButtonRemoveChain_clicked();
    void showReply(const QByteArray& data);

private:
    // The chain as typed, or empty with the problem shown when its address
    // will not do.
    bool typedChain(ChainEntry* chain);
    void connectToNode();
    // The fields from the chain in use when another one is; its chain id
    // always.
    void showChain();

    std::unique_ptr<Ui_SettingsFrame> ui;
    Settings& settings;
    ChainSwitch* chains = nullptr;
    // The chain the fields show, by its place and name.
    int shownChain = -1;
    QString shownName;
    // Where CONNECT asked, whose chain id the reply names, and what the
    // status line says first when that is not the one the chain saw first.
    NodeAddress asked;
    QString otherChain;
    // What CONNECT found, or why it failed; a child of the page.
    QLabel* statusLine = nullptr;
    // CONNECT in progress beside its Cancel, or what it found.
    JobStatusLine* connectStatus = nullptr;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    ConnectSurvey survey;
};
