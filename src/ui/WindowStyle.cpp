#include "ui/WindowStyle.h"

// Per form, in the order of its widgets, so that a widget's own rule comes
// after the rule of the frame around it. A button's or entry's :disabled rule
// follows its own, which it must outrank.
// Opaque colours are written #rrggbb: the style sheet parser reads each as
// one token, where rgb() is a function call it parses at every start.
QString windowStyleSheet()
{
    return QStringLiteral(R"(
/* MainWindow */
* {
    background-color: #202020;
    border-color: rgba(255, 255, 255, 0);
}
#tabWidget::pane {
    border: 0px;
}
#tabWidget QTabBar {
    color: #ffffff;
    background-color: #202020;
    selection-background-color: #000000;
}
/* AboutFrame */
#AboutFrame,
#AboutFrame * {
    background-color: #202020;
}
#AboutFrame #labelBrantholm {
    color: #ffffff;
}
#AboutFrame #labelSpliter {
    background-color: #ffffff;
}
#AboutFrame #labelCandidate {
    color: #ffffff;
}
#AboutFrame #labelVoteBrantholm {
    color: #ffffff;
}
#AboutFrame #labelVoteFuture {
    color: #ffffff;
}
#AboutFrame #labelTwitter {
    color: #ffffff;
}
#AboutFrame #label {
    color: #ffffff;
}
#AboutFrame #labelVersion {
    color: #ffffff;
}
/* WalletFrame */
#WalletFrame,
#WalletFrame * {
    background-color: #252525;
}
#WalletFrame #label {
    background-color: #252525;
    color: #ffffff;
}
#WalletFrame #lineEditWalletName {
    background-color: #444343;
    border-color: #5d5d5d;
    border-width: 0.5px;
    border-radius: 4px;
    color: #ffffff;
}
#WalletFrame #lineEditWalletName:disabled {
    color: #969696;
}
#WalletFrame #pushButtonCreateAccount {
    background-color: #3988ff;
    color: #ffffff;
    border-radius: 4px;
}
#WalletFrame #pushButtonCreateAccount:disabled {
    background-color: #404040;
    color: #878787;
}
#WalletFrame #pushButtonViewUnlockedKeys {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#WalletFrame #pushButtonViewUnlockedKeys:disabled {
    background-color: #404040;
    color: #878787;
}
#WalletFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
#WalletFrame #listWidget {
    background-color: #000000;
    border-color: rgba(255, 255, 255, 0);
}
#WalletFrame #listWidget:disabled {
    color: #969696;
}
/* WalletItemFrame */
#WalletItemFrame,
#WalletItemFrame * {
    background-color: #202020;
    border-bottom-color: #000000;
    border-bottom-width: 1px;
    border-style: solid;
}
#WalletItemFrame #frame,
#WalletItemFrame #frame * {
    background-color: #ffaa00;
}
#WalletItemFrame #labelWalletName {
    color: #ffffff;
    background-color: rgba(255, 255, 255, 0);
}
#WalletItemFrame #pushButtonImportKey {
    color: #ffffff;
    background-color: #5f5e5e;
    border-radius: 4px;
}
#WalletItemFrame #pushButtonImportKey:disabled {
    background-color: #404040;
    color: #878787;
}
#WalletItemFrame #pushButtonLock {
    color: #ffffff;
    background-color: rgba(95, 94, 94, 1);
    border-radius: 4px;
}
#WalletItemFrame #pushButtonLock:disabled {
    background-color: #404040;
    color: #878787;
}
/* AccountFrame */
#AccountFrame,
#AccountFrame * {
    background-color: #252525;
}
#AccountFrame #tabWidget::pane {
    border: none;
}
#AccountFrame #tabWidget::tab-bar {
    alignment: center;
}
#AccountFrame #tabWidget QTabBar::tab {
    background-color: #252525;
    color: #ffffff;
    min-width: 8ex;
    padding: 2px 16px;
    height: 30px;
    font-size: 16px;
    font-family: "Trebuchet MS";
}
#AccountFrame #tabWidget QTabBar::tab:hover {
    color: #2278ff;
}
#AccountFrame #tabWidget QTabBar::tab:selected {
    color: #3988ff;
    border-bottom: 2px solid #3988ff;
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
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #lineEditGetAccountName {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #lineEditGetAccountName:disabled {
    color: #969696;
}
#AccountFrame #pushButtonGetAccount {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #pushButtonGetAccount:disabled {
    background-color: #404040;
    color: #878787;
}
#AccountFrame #label_8 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #textEditGetAccountInput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #textEditGetAccountInput:disabled {
    color: #969696;
}
#AccountFrame #label_9 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #treeWidgetAccountSummary {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #treeWidgetAccountSummary:disabled {
    color: #969696;
}
#AccountFrame #textEditGetAccountOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #textEditGetAccountOutput:disabled {
    color: #969696;
}
#AccountFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #lineEditGetTransactions {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #lineEditGetTransactions:disabled {
    color: #969696;
}
#AccountFrame #pushButtonGetTransactions {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #pushButtonGetTransactions:disabled {
    background-color: #404040;
    color: #878787;
}
#AccountFrame #label_6 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #textEditGetTransactionsInput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #textEditGetTransactionsInput:disabled {
    color: #969696;
}
#AccountFrame #label_7 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #labelTransactionsSource {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #tableViewTransactions {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #tableViewTransactions:disabled {
    color: #969696;
}
#AccountFrame #pushButtonTransactionsPrevious {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #pushButtonTransactionsPrevious:disabled {
    background-color: #404040;
    color: #878787;
}
#AccountFrame #labelTransactionsPage {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #pushButtonTransactionsNext {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #pushButtonTransactionsNext:disabled {
    background-color: #404040;
    color: #878787;
}
#AccountFrame #textEditGetTransactionsOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #textEditGetTransactionsOutput:disabled {
    color: #969696;
}
#AccountFrame #label_3 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #lineEditGetServants {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #lineEditGetServants:disabled {
    color: #969696;
}
#AccountFrame #pushButtonGetServants {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #pushButtonGetServants:disabled {
    background-color: #404040;
    color: #878787;
}
#AccountFrame #label_4 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #textEditGetServantsInput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #textEditGetServantsInput:disabled {
    color: #969696;
}
#AccountFrame #label_5 {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #labelServantsSource {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #textEditGetServantsOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #textEditGetServantsOutput:disabled {
    color: #969696;
}
/* CreateAccountFrame */
#CreateAccountFrame,
#CreateAccountFrame * {
    background-color: #202020;
}
#CreateAccountFrame #label {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #lineEditCreatorName {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #lineEditCreatorName:disabled {
    color: #969696;
}
#CreateAccountFrame #label_2 {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #lineEditNewName {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #lineEditNewName:disabled {
    color: #969696;
}
#CreateAccountFrame #label_3 {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #comboBoxWallet {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #comboBoxWallet:disabled {
    color: #969696;
}
#CreateAccountFrame #label_4 {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #textEditOwnerKey {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #textEditOwnerKey:disabled {
    color: #969696;
}
#CreateAccountFrame #label_5 {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #textEditActiveKey {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #textEditActiveKey:disabled {
    color: #969696;
}
#CreateAccountFrame #labelRamBytes {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #lineEditRamBytes {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #lineEditRamBytes:disabled {
    color: #969696;
}
#CreateAccountFrame #labelStakeNet {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #lineEditStakeNet {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #lineEditStakeNet:disabled {
    color: #969696;
}
#CreateAccountFrame #labelStakeCpu {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #lineEditStakeCpu {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #lineEditStakeCpu:disabled {
    color: #969696;
}
#CreateAccountFrame #checkBoxTransferStake {
    background-color: #202020;
    color: #ffffff;
}
#CreateAccountFrame #checkBoxTransferStake:disabled {
    background-color: #404040;
    color: #878787;
}
#CreateAccountFrame #pushButtonOk {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame #pushButtonOk:disabled {
    background-color: #404040;
    color: #878787;
}
/* PushFrame */
#PushFrame,
#PushFrame * {
    background-color: #252525;
}
#PushFrame #labelContractAccount {
    background-color: #252525;
    color: #ffffff;
}
#PushFrame #lineEditContractAccount {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #lineEditContractAccount:disabled {
    color: #969696;
}
#PushFrame #pushButtonRefresh {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #pushButtonRefresh:disabled {
    background-color: #404040;
    color: #878787;
}
#PushFrame #labelContractAction {
    background-color: #252525;
    color: #ffffff;
}
#PushFrame #lineEditContractAction {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #lineEditContractAction:disabled {
    color: #969696;
}
#PushFrame #comboBoxContractAction {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #comboBoxContractAction:disabled {
    color: #969696;
}
#PushFrame #labelImportFile {
    background-color: #252525;
    color: #ffffff;
}
#PushFrame #pushButtonTemplate,
#PushFrame #pushButtonImportFile {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #pushButtonTemplate:disabled,
#PushFrame #pushButtonImportFile:disabled {
    background-color: #404040;
    color: #878787;
}
#PushFrame #textEditAction {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #textEditAction:disabled {
    color: #969696;
}
#PushFrame #label {
    background-color: #252525;
    color: #ffffff;
}
#PushFrame #lineEditPermission {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #lineEditPermission:disabled {
    color: #969696;
}
#PushFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
#PushFrame #pushButtonSend {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #pushButtonSend:disabled {
    background-color: #404040;
    color: #878787;
}
/* OutputFrame */
#OutputFrame,
#OutputFrame * {
    background-color: #252525;
}
/* TableFrame */
#TableFrame,
#TableFrame * {
    background-color: #252525;
}
#TableFrame #labelContract {
    background-color: #252525;
    color: #ffffff;
}
#TableFrame #lineEditCode {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #lineEditCode:disabled {
    color: #969696;
}
#TableFrame #labelAccount {
    background-color: #252525;
    color: #ffffff;
}
#TableFrame #lineEditScope {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #lineEditScope:disabled {
    color: #969696;
}
#TableFrame #labelTableName {
    background-color: #252525;
    color: #ffffff;
}
#TableFrame #lineEditTableName {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #lineEditTableName:disabled {
    color: #969696;
}
#TableFrame #labelLimit,
#TableFrame #statusLine {
    background-color: #252525;
    color: #ffffff;
}
#TableFrame #spinBoxLimit,
#TableFrame #tableViewRows {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #spinBoxLimit:disabled {
    color: #969696;
}
#TableFrame #pushButtonGetTable {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #pushButtonGetTable:disabled {
    background-color: #404040;
    color: #878787;
}
#TableFrame #label {
    background-color: #252525;
    color: #ffffff;
}
#TableFrame #textEditInput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #textEditInput:disabled {
    color: #969696;
}
#TableFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
#TableFrame #textEditOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #textEditOutput:disabled {
    color: #969696;
}
/* CheckerFrame */
#CheckerFrame,
#CheckerFrame * {
    background-color: #252525;
}
#CheckerFrame #labelAction {
    background-color: #252525;
    color: #ffffff;
}
#CheckerFrame #textEditAction {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #textEditAction:disabled {
    color: #969696;
}
#CheckerFrame #labelSignature {
    background-color: #252525;
    color: #ffffff;
}
#CheckerFrame #textEditSignature {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #textEditSignature:disabled {
    color: #969696;
}
#CheckerFrame #labelPublicKey {
    background-color: #252525;
    color: #ffffff;
}
#CheckerFrame #textEditPublicKey {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #textEditPublicKey:disabled {
    color: #969696;
}
#CheckerFrame #labelChainId {
    background-color: #252525;
    color: #ffffff;
}
#CheckerFrame #lineEditChainId {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #lineEditChainId:disabled {
    color: #969696;
}
#CheckerFrame #pushButtonChainId {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #pushButtonChainId:disabled {
    background-color: #404040;
    color: #878787;
}
#CheckerFrame #pushButtonCheck {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #pushButtonCheck:disabled {
    background-color: #404040;
    color: #878787;
}
#CheckerFrame #labelStatus {
    background-color: #252525;
    color: #ffffff;
}
#CheckerFrame #label {
    background-color: #252525;
    color: #ffffff;
}
#CheckerFrame #textEditOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #textEditOutput:disabled {
    color: #969696;
}
/* SettingsFrame */
#SettingsFrame,
#SettingsFrame * {
    background-color: #252525;
}
#SettingsFrame #label {
    background-color: #252525;
    color: #ffffff;
}
#SettingsFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
#SettingsFrame #lineEditUrl {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#SettingsFrame #lineEditUrl:disabled {
    color: #969696;
}
#SettingsFrame #lineEditPort {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#SettingsFrame #lineEditPort:disabled {
    color: #969696;
}
#SettingsFrame #labelHistoryApi {
    background-color: #252525;
    color: #ffffff;
}
#SettingsFrame #lineEditHistoryApi {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#SettingsFrame #lineEditHistoryApi:disabled {
    color: #969696;
}
#SettingsFrame #pushButtonConnect {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#SettingsFrame #pushButtonConnect:disabled {
    background-color: #404040;
    color: #878787;
}
#SettingsFrame #checkBoxSkipSignature {
    background-color: #252525;
    color: #ffffff;
}
#SettingsFrame #checkBoxSkipSignature:disabled {
    background-color: #404040;
    color: #878787;
}
#SettingsFrame #labelDataFolder {
    background-color: #252525;
    color: #ffffff;
}
#SettingsFrame #label_3 {
    background-color: #252525;
    color: #ffffff;
}
#SettingsFrame #textEditOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#SettingsFrame #textEditOutput:disabled {
    color: #969696;
}
/* Request and reply boxes, also those the Output panel makes */
#OutputFrame QLabel {
    background-color: #252525;
    color: #ffffff;
}
#OutputFrame JsonView {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
JsonView QToolButton#copyButton {
    background-color: #5f5e5e;
    color: #ffffff;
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
    background-color: #6e6e6e;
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
