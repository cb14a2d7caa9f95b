#pragma once

#include "Jobs/MultisigJob.h"
#include "Jobs/ProposalReview.h"
#include "Jobs/ProposalsQuery.h"
#include "Jobs/ProposeJob.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class AbiCache;
class AbiPins;
class ChainIds;
class KeySigner;
class OutputFrame;
struct Settings;
class Ui_MultisigFrame;

// Proposals to eosio.msig: proposes the Push page's actions, lists the
// proposals of an account, reviews the chosen one (its actions decoded by
// their contracts' ABIs, who was asked and who has approved) and approves,
// unapproves, executes or cancels it. Each is a job of its own whose stages
// go to the Output panel beside the page.
class MultisigFrame : public QFrame {
    Q_OBJECT

public:
    using PushActions = std::function<std::vector<PushAction>()>;

    // The jobs sign with the signer's keys, which must outlive the page;
    // pushActions gives the Push page's actions as they stand.
    MultisigFrame(const Settings& settings, const KeySigner& signer, OutputFrame* output, PushActions pushActions,
        QWidget* parent = nullptr);
    ~MultisigFrame() override;

    // The window's ABIs, chain ids and ABI digests, shared with its other jobs.
    void share(AbiCache* abis, ChainIds* chainIds, AbiPins* pins);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonPropose_clicked();
    void on_pushButtonList_clicked();
    void on_pushButtonApprove_clicked();
    void on_pushButtonUnapprove_clicked();
    void on_pushButtonExec_clicked();
    void on_pushButtonCancelProposal_clicked();

private:
    void follow();
    void showPushActions();
    void listed(const JobResult& result);
    void reviewChosen(int row);
    void reviewed(const JobResult& result);
    void pushOnProposal(const QString& verb, std::function<PushAction(const ProposalId&, const QString&)> make);
    QString listedText() const;

    static constexpr int shownPushActions = 3;

    std::unique_ptr<Ui_MultisigFrame> ui;
    const Settings& settings;
    OutputFrame* output;
    PushActions pushActions;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    ProposeJob proposeJob;
    MultisigJob msigJob;
    ProposalsQuery listQuery;
    ProposalReview review;
    QVector<MultisigProposal> proposals;
    // The proposal whose review the page shows, once read whole.
    bool reviewShown = false;
    // The name of the last proposal sent, and what the last push on a
    // proposal did, for their success texts.
    QString proposed;
    QString pushed;
};
