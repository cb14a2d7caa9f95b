#include "ui/WindowStyle.h"

// Per form, in the order of its widgets, so that a widget's own rule comes
// after the rule of the frame around it. A button's or entry's :disabled rule
// follows its own, which it must outrank.
QString windowStyleSheet()
{
    return QStringLiteral(R"(
/* MainWindow */
* {
    background-color: rgb(32, 32, 32);
    border-color: rgba(255, 255, 255, 0);
}
#tabWidget::pane {
    border: 0px;
}
#tabWidget QTabBar {
    color: rgb(255, 255, 255);
    background-color: rgb(32, 32, 32);
    selection-background-color: rgb(0, 0, 0);
}
/* AboutFrame */
#AboutFrame,
#AboutFrame * {
    background-color: rgb(32, 32, 32);
}
#AboutFrame #labelBrantholm {
    color: rgb(255, 255, 255);
}
#AboutFrame #labelSpliter {
    background-color: rgb(255, 255, 255);
}
#AboutFrame #labelCandidate {
    color: rgb(255, 255, 255);
}
#AboutFrame #labelVoteBrantholm {
    color: rgb(255, 255, 255);
}
#AboutFrame #labelVoteFuture {
    color: rgb(255, 255, 255);
}
#AboutFrame #labelTwitter {
    color: rgb(255, 255, 255);
}
#AboutFrame #label {
    color: rgb(255, 255, 255);
}
#AboutFrame #labelVersion {
    color: rgb(255, 255, 255);
}
/* WalletFrame */
#WalletFrame,
#WalletFrame * {
    background-color: rgb(37, 37, 37);
}
#WalletFrame #label {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#WalletFrame #lineEditWalletName {
    background-color: rgb(68, 67, 67);
    border-color: rgb(93, 93, 93);
    border-width: 0.5px;
    border-radius: 4px;
    color: rgb(255, 255, 255);
}
#WalletFrame #lineEditWalletName:disabled {
    color: rgb(150, 150, 150);
}
#WalletFrame #pushButtonCreateAccount {
    background-color: rgb(57, 136, 255);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#WalletFrame #pushButtonCreateAccount:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#WalletFrame #pushButtonViewUnlockedKeys {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#WalletFrame #pushButtonViewUnlockedKeys:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#WalletFrame #label_2 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#WalletFrame #listWidget {
    background-color: rgb(0, 0, 0);
    border-color: rgba(255, 255, 255, 0);
}
#WalletFrame #listWidget:disabled {
    color: rgb(150, 150, 150);
}
/* WalletItemFrame */
#WalletItemFrame,
#WalletItemFrame * {
    background-color: rgb(32, 32, 32);
    border-bottom-color: rgb(0, 0, 0);
    border-bottom-width: 1px;
    border-style: solid;
}
#WalletItemFrame #frame,
#WalletItemFrame #frame * {
    background-color: rgb(255, 170, 0);
}
#WalletItemFrame #labelWalletName {
    color: rgb(255, 255, 255);
    background-color: rgba(255, 255, 255, 0);
}
#WalletItemFrame #pushButtonImportKey {
    color: rgb(255, 255, 255);
    background-color: rgb(95, 94, 94);
    border-radius: 4px;
}
#WalletItemFrame #pushButtonImportKey:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#WalletItemFrame #pushButtonLock {
    color: rgb(255, 255, 255);
    background-color: rgba(95, 94, 94, 1);
    border-radius: 4px;
}
#WalletItemFrame #pushButtonLock:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
/* AccountFrame */
#AccountFrame,
#AccountFrame * {
    background-color: rgb(37, 37, 37);
}
#AccountFrame #tabWidget::pane {
    border: none;
}
#AccountFrame #tabWidget::tab-bar {
    alignment: center;
}
#AccountFrame #tabWidget QTabBar::tab {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
    min-width: 8ex;
    padding: 2px 16px;
    height: 30px;
    font-size: 16px;
    font-family: "Trebuchet MS";
}
#AccountFrame #tabWidget QTabBar::tab:hover {
    color: rgb(34, 120, 255);
}
#AccountFrame #tabWidget QTabBar::tab:selected {
    color: rgb(57, 136, 255);
    border-bottom: 2px solid rgb(57, 136, 255);
    border-top-color: transparent;
    border-left-color: transparent;
    border-right-color: transparent;
}
#AccountFrame #tabWidget QTabBar::tab:first:selected {
    margin-left: 0;
}
#AccountFrame #tabWidget QTabBar::tab:last:selected {
    margin-right: 0;
}
#AccountFrame #tabWidget QTabBar::tab:only-one {
    margin: 0;
}
#AccountFrame #label {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #lineEditGetAccountName {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #lineEditGetAccountName:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #pushButtonGetAccount {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #pushButtonGetAccount:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#AccountFrame #label_8 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #textEditGetAccountInput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #textEditGetAccountInput:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #label_9 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #treeWidgetAccountSummary {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #treeWidgetAccountSummary:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #textEditGetAccountOutput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #textEditGetAccountOutput:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #label_2 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #lineEditGetTransactions {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #lineEditGetTransactions:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #pushButtonGetTransactions {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #pushButtonGetTransactions:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#AccountFrame #label_6 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #textEditGetTransactionsInput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #textEditGetTransactionsInput:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #label_7 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #labelTransactionsSource {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #tableViewTransactions {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #tableViewTransactions:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #pushButtonTransactionsPrevious {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #pushButtonTransactionsPrevious:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#AccountFrame #labelTransactionsPage {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #pushButtonTransactionsNext {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #pushButtonTransactionsNext:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#AccountFrame #textEditGetTransactionsOutput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #textEditGetTransactionsOutput:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #label_3 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #lineEditGetServants {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #lineEditGetServants:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #pushButtonGetServants {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #pushButtonGetServants:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#AccountFrame #label_4 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #textEditGetServantsInput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #textEditGetServantsInput:disabled {
    color: rgb(150, 150, 150);
}
#AccountFrame #label_5 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #labelServantsSource {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#AccountFrame #textEditGetServantsOutput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#AccountFrame #textEditGetServantsOutput:disabled {
    color: rgb(150, 150, 150);
}
/* CreateAccountFrame */
#CreateAccountFrame,
#CreateAccountFrame * {
    background-color: rgb(32, 32, 32);
}
#CreateAccountFrame #label {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #lineEditCreatorName {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #lineEditCreatorName:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #label_2 {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #lineEditNewName {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #lineEditNewName:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #label_3 {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #comboBoxWallet {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #comboBoxWallet:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #label_4 {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #textEditOwnerKey {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #textEditOwnerKey:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #label_5 {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #textEditActiveKey {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #textEditActiveKey:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #labelRamBytes {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #lineEditRamBytes {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #lineEditRamBytes:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #labelStakeNet {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #lineEditStakeNet {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #lineEditStakeNet:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #labelStakeCpu {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #lineEditStakeCpu {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #lineEditStakeCpu:disabled {
    color: rgb(150, 150, 150);
}
#CreateAccountFrame #checkBoxTransferStake {
    background-color: rgb(32, 32, 32);
    color: rgb(255, 255, 255);
}
#CreateAccountFrame #checkBoxTransferStake:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#CreateAccountFrame #pushButtonOk {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CreateAccountFrame #pushButtonOk:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
/* PushFrame */
#PushFrame,
#PushFrame * {
    background-color: rgb(37, 37, 37);
}
#PushFrame #labelContractAccount {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#PushFrame #lineEditContractAccount {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #lineEditContractAccount:disabled {
    color: rgb(150, 150, 150);
}
#PushFrame #pushButtonRefresh {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #pushButtonRefresh:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#PushFrame #labelContractAction {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#PushFrame #lineEditContractAction {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #lineEditContractAction:disabled {
    color: rgb(150, 150, 150);
}
#PushFrame #comboBoxContractAction {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #comboBoxContractAction:disabled {
    color: rgb(150, 150, 150);
}
#PushFrame #labelImportFile {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#PushFrame #pushButtonTemplate,
#PushFrame #pushButtonImportFile {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #pushButtonTemplate:disabled,
#PushFrame #pushButtonImportFile:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#PushFrame #textEditAction {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #textEditAction:disabled {
    color: rgb(150, 150, 150);
}
#PushFrame #label {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#PushFrame #lineEditPermission {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #lineEditPermission:disabled {
    color: rgb(150, 150, 150);
}
#PushFrame #label_2 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#PushFrame #pushButtonSend {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#PushFrame #pushButtonSend:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
/* OutputFrame */
#OutputFrame,
#OutputFrame * {
    background-color: rgb(37, 37, 37);
}
/* TableFrame */
#TableFrame,
#TableFrame * {
    background-color: rgb(37, 37, 37);
}
#TableFrame #labelContract {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#TableFrame #lineEditCode {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#TableFrame #lineEditCode:disabled {
    color: rgb(150, 150, 150);
}
#TableFrame #labelAccount {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#TableFrame #lineEditScope {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#TableFrame #lineEditScope:disabled {
    color: rgb(150, 150, 150);
}
#TableFrame #labelTableName {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#TableFrame #lineEditTableName {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#TableFrame #lineEditTableName:disabled {
    color: rgb(150, 150, 150);
}
#TableFrame #labelLimit,
#TableFrame #statusLine {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#TableFrame #spinBoxLimit,
#TableFrame #tableViewRows {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#TableFrame #spinBoxLimit:disabled {
    color: rgb(150, 150, 150);
}
#TableFrame #pushButtonGetTable {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#TableFrame #pushButtonGetTable:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#TableFrame #label {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#TableFrame #textEditInput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#TableFrame #textEditInput:disabled {
    color: rgb(150, 150, 150);
}
#TableFrame #label_2 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#TableFrame #textEditOutput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#TableFrame #textEditOutput:disabled {
    color: rgb(150, 150, 150);
}
/* CheckerFrame */
#CheckerFrame,
#CheckerFrame * {
    background-color: rgb(37, 37, 37);
}
#CheckerFrame #labelAction {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#CheckerFrame #textEditAction {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CheckerFrame #textEditAction:disabled {
    color: rgb(150, 150, 150);
}
#CheckerFrame #labelSignature {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#CheckerFrame #textEditSignature {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CheckerFrame #textEditSignature:disabled {
    color: rgb(150, 150, 150);
}
#CheckerFrame #labelPublicKey {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#CheckerFrame #textEditPublicKey {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CheckerFrame #textEditPublicKey:disabled {
    color: rgb(150, 150, 150);
}
#CheckerFrame #labelChainId {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#CheckerFrame #lineEditChainId {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CheckerFrame #lineEditChainId:disabled {
    color: rgb(150, 150, 150);
}
#CheckerFrame #pushButtonChainId {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CheckerFrame #pushButtonChainId:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#CheckerFrame #pushButtonCheck {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CheckerFrame #pushButtonCheck:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#CheckerFrame #labelStatus {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#CheckerFrame #label {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#CheckerFrame #textEditOutput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#CheckerFrame #textEditOutput:disabled {
    color: rgb(150, 150, 150);
}
/* SettingsFrame */
#SettingsFrame,
#SettingsFrame * {
    background-color: rgb(37, 37, 37);
}
#SettingsFrame #label {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#SettingsFrame #label_2 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#SettingsFrame #lineEditUrl {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#SettingsFrame #lineEditUrl:disabled {
    color: rgb(150, 150, 150);
}
#SettingsFrame #lineEditPort {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#SettingsFrame #lineEditPort:disabled {
    color: rgb(150, 150, 150);
}
#SettingsFrame #labelHistoryApi {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#SettingsFrame #lineEditHistoryApi {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#SettingsFrame #lineEditHistoryApi:disabled {
    color: rgb(150, 150, 150);
}
#SettingsFrame #pushButtonConnect {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#SettingsFrame #pushButtonConnect:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#SettingsFrame #checkBoxSkipSignature {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#SettingsFrame #checkBoxSkipSignature:disabled {
    background-color: rgb(64, 64, 64);
    color: rgb(135, 135, 135);
}
#SettingsFrame #labelDataFolder {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#SettingsFrame #label_3 {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#SettingsFrame #textEditOutput {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
#SettingsFrame #textEditOutput:disabled {
    color: rgb(150, 150, 150);
}
/* Request and reply boxes, also those the Output panel makes */
#OutputFrame QLabel {
    background-color: rgb(37, 37, 37);
    color: rgb(255, 255, 255);
}
#OutputFrame JsonView {
    background-color: rgb(68, 67, 67);
    color: rgb(255, 255, 255);
    border-radius: 4px;
}
JsonView QToolButton#copyButton {
    background-color: rgb(95, 94, 94);
    color: rgb(255, 255, 255);
    border-radius: 3px;
    padding: 1px 6px;
}
/* Scroll bars: a thin handle on the page's colour */
QScrollBar:vertical {
    width: 12px;
}
QScrollBar:horizontal {
    height: 12px;
}
QScrollBar::handle {
    background-color: rgb(110, 110, 110);
    border-radius: 4px;
    min-height: 20px;
    min-width: 20px;
}
QScrollBar::add-line,
QScrollBar::sub-line {
    width: 0px;
    height: 0px;
}
QScrollBar::add-page,
QScrollBar::sub-page {
    background: none;
}
)");
}
