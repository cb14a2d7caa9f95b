#pragma once

class SigningJob;
class QWidget;

// When the contract's ABI is another than the one last signed with on the
// chain, asks the user on the page whether to sign with the new one, and
// gives the job the answer.
void askOnAbiChange(QWidget* page, SigningJob& job);
