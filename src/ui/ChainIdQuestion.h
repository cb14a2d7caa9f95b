#pragma once

class SigningJob;
class QWidget;

// When the job's node names another chain id than before, asks the user on
// the page whether to sign for the new chain, and gives the job the answer.
void askOnChainIdChange(QWidget* page, SigningJob& job);
