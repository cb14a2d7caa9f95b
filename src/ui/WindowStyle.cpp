/*
 * Returns the dark theme as Qt style sheet text: one sheet for the window, which also holds the
 * Wallet page's rules, and one for each of six other pages. The functions take no arguments and
 * keep no state, so they can be called in any order. Selectors find widgets by object name or
 * class, so renaming a widget in a form drops its look without a compile error. A slip in the text
 * also compiles and shows only when Qt parses the sheet at run time.
 */
#include "ui/WindowStyle.h"

// One rule for each look, listing every widget that has it: the parser reads
// each block of declarations once, where a rule per widget repeated the same
// few blocks some four hundred times. Rules stay in the order the forms give
// them wherever two of them could style the same widget with the same weight
// (a form's rule for all its widgets before a widget's own), so the later
// still wins; a :disabled rule outranks the widget's own by its weight.
// A rule for all the widgets inside a frame is matched against every widget
// under its sheet, up through its parents, so the background most pages give
// all their widgets is the one for every widget, and the few outside the
// pages (the window's frame around them, the About panel) are named with
// the darker one; only the create-account form, whose widgets all take
// another colour, keeps a rule for everything inside it. The wallet list's
// rows are painted by their delegate in colours of their own.
// A page's sheet, on its tab, outranks the window's for the page's widgets
// whatever the weights: no window rule styles what a page rule styles.
// Opaque colours are written #rrggbb: the style sheet parser reads each as
// one token, where rgb() is a function call it parses at every start.
namespace {

// The Output panel, on the Account page and on the Push page.
QString outputPanelStyleSheet()
{
    // The Account, Push and Deploy sheets each end with this text, so a colour changed here
    // changes on all three. It opens and closes with a line break, which keeps its first rule
    // apart from the last one of the page. The selectors weigh one id and one class, so a page
    // rule with two ids, such as #PushFrame #label, would win over them although it comes earlier.
    return QStringLiteral(R"(
#OutputFrame QLabel {
    background-color: #252525;
    color: #ffffff;
}
#OutputFrame JsonView {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
)");
}

} // namespace

// The > in #centralWidget > #tabWidget matches a direct child only. That matters because the
// Account page has a tab widget of the same name: without the > it would turn #202020 too, instead
// of keeping the #252525 of the * rule. The #tabWidget QTabBar rule has no such limit and reaches
// tab bars at any depth below, so the pages with inner tabs colour those tabs in their own sheets.
QString windowStyleSheet()
{
    // A disabled #pushButtonCreateKeyPair matches two rules here. The :disabled one, with two ids
    // and a pseudo-class, beats the plain one with two ids although the plain one comes later, so
    // the button turns #333333 with #a8a8a8 text and still takes its 4px radius from the plain
    // rule. The button greys are repeated as constants in the wallet rows' delegate, so change
    // both to keep the buttons alike. The rules for combo box lists, table headers and scroll bars
    // name classes, not objects, and so serve the pages as well.
    return QStringLiteral(R"(
* {
    background-color: #252525;
    border-color: rgba(255, 255, 255, 0);
}
#MainWindow,
#centralWidget,
#centralWidget > #tabWidget,
#centralWidget > #tabWidget > QStackedWidget,
#tabWallet,
#tabAccount,
#tabPush,
#tabDeploy,
#tabGetTable,
#tabChecker,
#tabSettings,
#AboutFrame,
#AboutFrame #labelCompany,
#AboutFrame #label_2,
#AboutFrame #label_3 {
    background-color: #202020;
}
#tabWidget::pane {
    border: 0px;
}
#tabWidget QTabBar {
    color: #ffffff;
    background-color: #202020;
    selection-background-color: #000000;
}
#AboutFrame #labelBrantholm,
#AboutFrame #labelCandidate,
#AboutFrame #labelVoteBrantholm,
#AboutFrame #labelVoteFuture,
#AboutFrame #labelTwitter,
#AboutFrame #label,
#AboutFrame #labelVersion {
    background-color: #202020;
    color: #ffffff;
}
#AboutFrame #labelSpliter {
    background-color: #ffffff;
}
#WalletFrame #label,
#WalletFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
#WalletFrame #lineEditWalletName,
#WalletFrame #lineEditNewPublicKey {
    background-color: #444343;
    border-color: #5d5d5d;
    border-width: 0.5px;
    border-radius: 4px;
    color: #ffffff;
}
#WalletFrame #lineEditWalletName:disabled {
    color: #c0c0c0;
}
#WalletFrame #pushButtonCreateAccount {
    background-color: #2168d8;
    color: #ffffff;
    border-radius: 4px;
}
#WalletFrame #pushButtonCreateAccount:disabled,
#WalletFrame #pushButtonViewUnlockedKeys:disabled,
#WalletFrame #pushButtonCreateKeyPair:disabled,
#WalletFrame #pushButtonCopyNewPublicKey:disabled {
    background-color: #333333;
    color: #a8a8a8;
}
#WalletFrame #pushButtonViewUnlockedKeys,
#WalletFrame #pushButtonCreateKeyPair,
#WalletFrame #pushButtonCopyNewPublicKey {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#WalletFrame #listViewWallets {
    background-color: #000000;
    border-color: rgba(255, 255, 255, 0);
}
QComboBox QAbstractItemView {
    background-color: #444343;
    color: #ffffff;
    selection-background-color: #1a4f9e;
    selection-color: #ffffff;
}
QHeaderView::section {
    background-color: #353535;
    color: #ffffff;
    border: none;
    border-right: 1px solid #252525;
    padding: 2px 6px;
}
JsonView QToolButton#copyButton {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 3px;
    padding: 1px 6px;
}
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

// Covers two frames, #AccountFrame for the queries and #CreateAccountFrame for the form that makes
// accounts. Both use names such as #label and #label_2, so each selector starts with its frame. A
// label lying under both would match two rules of equal weight, and the later one, the form's
// #202020, would win: keep the form's rules after the others.
QString accountPageStyleSheet()
{
    // The form's * rule weighs one id, so the two-id rules for its fields and button beat it and
    // keep their own backgrounds. A tab both hovered and selected matches two rules of equal
    // weight; :selected comes later, so it shows #4a94ff and not the hover's #5a9cff. Swapping
    // them would change that. A radio indicator is 12px wide plus a 1px border on each side, 14px
    // in all, so its 7px radius makes it a circle.
    return QStringLiteral(R"(
#AccountFrame #lineEditGetAccountName:disabled,
#AccountFrame #textEditGetAccountInput:disabled,
#AccountFrame #treeWidgetAccountSummary:disabled,
#AccountFrame #textEditGetAccountOutput:disabled,
#AccountFrame #lineEditGetTransactions:disabled,
#AccountFrame #textEditGetTransactionsInput:disabled,
#AccountFrame #tableViewTransactions:disabled,
#AccountFrame #textEditGetTransactionsOutput:disabled,
#AccountFrame #lineEditGetServants:disabled,
#AccountFrame #textEditGetServantsInput:disabled,
#AccountFrame #textEditGetServantsOutput:disabled,
#CreateAccountFrame #lineEditCreatorName:disabled,
#CreateAccountFrame #lineEditNewName:disabled,
#CreateAccountFrame #label_3:disabled,
#CreateAccountFrame #comboBoxWallet:disabled,
#CreateAccountFrame #textEditOwnerKey:disabled,
#CreateAccountFrame #textEditActiveKey:disabled,
#CreateAccountFrame #lineEditRamBytes:disabled,
#CreateAccountFrame #lineEditStakeNet:disabled,
#CreateAccountFrame #lineEditStakeCpu:disabled {
    color: #c0c0c0;
}
#AccountFrame #pushButtonGetAccount:disabled,
#AccountFrame #pushButtonGetTransactions:disabled,
#AccountFrame #pushButtonTransactionsPrevious:disabled,
#AccountFrame #pushButtonTransactionsNext:disabled,
#AccountFrame #pushButtonTransactionsAll:disabled,
#AccountFrame #pushButtonGetServants:disabled,
#CreateAccountFrame #checkBoxTransferStake:disabled,
#CreateAccountFrame #pushButtonOk:disabled {
    background-color: #333333;
    color: #a8a8a8;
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
    color: #5a9cff;
}
#AccountFrame #tabWidget QTabBar::tab:selected {
    color: #4a94ff;
    border-bottom: 2px solid #4a94ff;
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
#AccountFrame #label,
#AccountFrame #label_8,
#AccountFrame #label_9,
#AccountFrame #label_2,
#AccountFrame #label_6,
#AccountFrame #label_7,
#AccountFrame #labelTransactionsSource,
#AccountFrame #labelTransactionsPage,
#AccountFrame #label_3,
#AccountFrame #label_4,
#AccountFrame #label_5,
#AccountFrame #labelServantsSource {
    background-color: #252525;
    color: #ffffff;
}
#AccountFrame #lineEditGetAccountName,
#AccountFrame #textEditGetAccountInput,
#AccountFrame #treeWidgetAccountSummary,
#AccountFrame #textEditGetAccountOutput,
#AccountFrame #lineEditGetTransactions,
#AccountFrame #textEditGetTransactionsInput,
#AccountFrame #tableViewTransactions,
#AccountFrame #textEditGetTransactionsOutput,
#AccountFrame #lineEditGetServants,
#AccountFrame #textEditGetServantsInput,
#AccountFrame #textEditGetServantsOutput,
#CreateAccountFrame #lineEditCreatorName,
#CreateAccountFrame #lineEditNewName,
#CreateAccountFrame #comboBoxWallet,
#CreateAccountFrame #textEditOwnerKey,
#CreateAccountFrame #textEditActiveKey,
#CreateAccountFrame #lineEditRamBytes,
#CreateAccountFrame #lineEditStakeNet,
#CreateAccountFrame #lineEditStakeCpu {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#AccountFrame #pushButtonGetAccount,
#AccountFrame #pushButtonGetTransactions,
#AccountFrame #pushButtonTransactionsPrevious,
#AccountFrame #pushButtonTransactionsNext,
#AccountFrame #pushButtonTransactionsAll,
#AccountFrame #pushButtonGetServants,
#CreateAccountFrame #pushButtonOk {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#CreateAccountFrame,
#CreateAccountFrame * {
    background-color: #202020;
}
#CreateAccountFrame QRadioButton::indicator {
    width: 12px;
    height: 12px;
    border: 1px solid #c0c0c0;
    border-radius: 7px;
    background-color: #444343;
}
#CreateAccountFrame QRadioButton::indicator:checked {
    border: 1px solid #ffffff;
    background-color: #3988ff;
}
#CreateAccountFrame #label,
#CreateAccountFrame #label_2,
#CreateAccountFrame #label_3,
#CreateAccountFrame #label_4,
#CreateAccountFrame #label_5,
#CreateAccountFrame #labelRamBytes,
#CreateAccountFrame #labelStakeNet,
#CreateAccountFrame #labelStakeCpu,
#CreateAccountFrame #radioButtonNewKeys,
#CreateAccountFrame #radioButtonTypedKeys,
#CreateAccountFrame #labelOwnerKeyHolder,
#CreateAccountFrame #labelActiveKeyHolder,
#CreateAccountFrame #checkBoxTransferStake {
    background-color: #202020;
    color: #ffffff;
}
)") + outputPanelStyleSheet();
}

// Lists its widgets by name, so a field or button added to this page has to be entered twice: in
// the plain rule for its kind and in the matching :disabled one. With neither, it gets just the
// window's general rules, such as the #252525 background.
QString pushPageStyleSheet()
{
    // A selected action is #5f5e5e, and #333333 once the list is disabled: the extra :disabled
    // gives that rule more weight than the plain :selected one. Disabled fields change their text
    // colour alone, to #c0c0c0, and keep the #444343 background of the plain rule, while disabled
    // buttons change both. As on the Account page, the :selected tab rule has to follow the :hover
    // one, since they weigh the same.
    return QStringLiteral(R"(
#PushFrame #lineEditContractAccount:disabled,
#PushFrame #lineEditContractAction:disabled,
#PushFrame #comboBoxContractAction:disabled,
#PushFrame #textEditAction:disabled,
#PushFrame #lineEditPermission:disabled,
#PushFrame #treeWidgetTrace:disabled,
#PushFrame #listWidgetActions:disabled {
    color: #c0c0c0;
}
#PushFrame #pushButtonAddAction:disabled,
#PushFrame #pushButtonRemoveAction:disabled,
#PushFrame #pushButtonActionUp:disabled,
#PushFrame #pushButtonActionDown:disabled,
#PushFrame #pushButtonRefresh:disabled,
#PushFrame #pushButtonTemplate:disabled,
#PushFrame #pushButtonImportFile:disabled,
#PushFrame #pushButtonSend:disabled,
#PushFrame #pushButtonDryRun:disabled,
#PushFrame #pushButtonCopyId:disabled {
    background-color: #333333;
    color: #a8a8a8;
}
#PushFrame #labelContractAccount,
#PushFrame #labelContractAction,
#PushFrame #labelImportFile,
#PushFrame #labelTraceSummary {
    background-color: #252525;
    color: #ffffff;
}
#PushFrame #lineEditContractAccount,
#PushFrame #lineEditContractAction,
#PushFrame #comboBoxContractAction,
#PushFrame #textEditAction,
#PushFrame #lineEditPermission,
#PushFrame #treeWidgetTrace,
#PushFrame #listWidgetActions {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #pushButtonAddAction,
#PushFrame #pushButtonRemoveAction,
#PushFrame #pushButtonActionUp,
#PushFrame #pushButtonActionDown,
#PushFrame #pushButtonRefresh,
#PushFrame #pushButtonTemplate,
#PushFrame #pushButtonImportFile,
#PushFrame #pushButtonSend,
#PushFrame #pushButtonDryRun,
#PushFrame #pushButtonCopyId {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#PushFrame #listWidgetActions::item:selected {
    background-color: #5f5e5e;
    color: #ffffff;
}
#PushFrame #listWidgetActions::item:selected:disabled {
    background-color: #333333;
    color: #c0c0c0;
}
#PushFrame #label,
#PushFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
#PushFrame #tabWidgetArguments::pane {
    border: none;
}
#PushFrame #tabWidgetArguments QTabBar::tab {
    background-color: #252525;
    color: #ffffff;
    padding: 2px 8px;
    height: 34px;
    font-size: 14px;
}
#PushFrame #tabWidgetArguments QTabBar::tab:hover {
    color: #5a9cff;
}
#PushFrame #tabWidgetArguments QTabBar::tab:selected {
    color: #4a94ff;
    border-bottom: 2px solid #4a94ff;
}
)") + outputPanelStyleSheet();
}

// Labels and check boxes are matched by class here, not by name, so new ones on this page get the
// look without a change to the sheet. Fields and buttons are still listed by name and need an
// entry.
QString deployPageStyleSheet()
{
    // #DeployFrame QLabel and the appended #OutputFrame QLabel weigh the same. For a label under
    // both frames the appended rule comes later and wins; the two give the same colours, so a
    // change to just one of them would make the panel's labels differ from the page's. The
    // :checked rule sets only the colours of the indicator, whose size, 1px solid border and
    // radius still come from the plain indicator rule.
    return QStringLiteral(R"(
#DeployFrame #lineEditAccount:disabled,
#DeployFrame #lineEditWasm:disabled,
#DeployFrame #lineEditAbi:disabled,
#DeployFrame #spinBoxRamBytes:disabled {
    color: #c0c0c0;
}
#DeployFrame #pushButtonChooseWasm:disabled,
#DeployFrame #pushButtonChooseAbi:disabled,
#DeployFrame #pushButtonDeploy:disabled,
#DeployFrame #pushButtonDryRun:disabled {
    background-color: #333333;
    color: #a8a8a8;
}
#DeployFrame QLabel,
#DeployFrame QCheckBox {
    background-color: #252525;
    color: #ffffff;
}
#DeployFrame #lineEditAccount,
#DeployFrame #lineEditWasm,
#DeployFrame #lineEditAbi,
#DeployFrame #spinBoxRamBytes {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#DeployFrame #pushButtonChooseWasm,
#DeployFrame #pushButtonChooseAbi,
#DeployFrame #pushButtonDeploy,
#DeployFrame #pushButtonDryRun {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#DeployFrame QCheckBox::indicator {
    width: 14px;
    height: 14px;
    border: 1px solid #c0c0c0;
    border-radius: 3px;
    background-color: #444343;
}
#DeployFrame QCheckBox::indicator:checked {
    border-color: #ffffff;
    background-color: #3988ff;
}
)") + outputPanelStyleSheet();
}

// Names its input and output boxes itself and so does not append the shared output panel's rules,
// which match only inside #OutputFrame.
QString tablePageStyleSheet()
{
    // The two check boxes share a rule with the labels while enabled and one with the buttons
    // while disabled: #checkBoxReverse goes from #ffffff on #252525 to #a8a8a8 on #333333. The
    // label rule comes last in the sheet, and it is the weight of :disabled, not the order, that
    // lets the grey win. The indicators are styled by name, so another check box would need its
    // own entries for both the plain and the :checked state.
    return QStringLiteral(R"(
#TableFrame #lineEditCode:disabled,
#TableFrame #lineEditScope:disabled,
#TableFrame #lineEditTableName:disabled,
#TableFrame #spinBoxLimit:disabled,
#TableFrame #spinBoxMostRows:disabled,
#TableFrame #lineEditLowerBound:disabled,
#TableFrame #lineEditUpperBound:disabled,
#TableFrame #comboBoxIndex:disabled,
#TableFrame #comboBoxKeyType:disabled,
#TableFrame #textEditInput:disabled,
#TableFrame #textEditOutput:disabled {
    color: #c0c0c0;
}
#TableFrame #pushButtonGetTable:disabled,
#TableFrame #pushButtonNextPage:disabled,
#TableFrame #pushButtonAllRows:disabled,
#TableFrame #checkBoxReverse:disabled,
#TableFrame #checkBoxShowPayer:disabled {
    background-color: #333333;
    color: #a8a8a8;
}
#TableFrame #lineEditCode,
#TableFrame #lineEditScope,
#TableFrame #lineEditTableName,
#TableFrame #spinBoxLimit,
#TableFrame #spinBoxMostRows,
#TableFrame #lineEditLowerBound,
#TableFrame #lineEditUpperBound,
#TableFrame #comboBoxIndex,
#TableFrame #comboBoxKeyType,
#TableFrame #tableViewRows,
#TableFrame #textEditInput,
#TableFrame #textEditOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #pushButtonGetTable,
#TableFrame #pushButtonNextPage,
#TableFrame #pushButtonAllRows {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#TableFrame #checkBoxReverse::indicator,
#TableFrame #checkBoxShowPayer::indicator {
    width: 14px;
    height: 14px;
    border: 1px solid #c0c0c0;
    border-radius: 3px;
    background-color: #444343;
}
#TableFrame #checkBoxReverse::indicator:checked,
#TableFrame #checkBoxShowPayer::indicator:checked {
    border-color: #ffffff;
    background-color: #3988ff;
}
#TableFrame #labelContract,
#TableFrame #labelAccount,
#TableFrame #labelScopeReading,
#TableFrame #labelTableName,
#TableFrame #labelLimit,
#TableFrame #labelMostRows,
#TableFrame #labelLowerBound,
#TableFrame #labelUpperBound,
#TableFrame #labelIndex,
#TableFrame #labelKeyType,
#TableFrame #checkBoxReverse,
#TableFrame #checkBoxShowPayer,
#TableFrame #statusLine,
#TableFrame #label,
#TableFrame #label_2 {
    background-color: #252525;
    color: #ffffff;
}
)");
}

// Complete without the shared panel: #textEditOutput is styled here as one more field, in the same
// #444343 as the inputs.
QString checkerPageStyleSheet()
{
    // The labels have no :disabled rule, so they stay #ffffff while the page's disabled fields
    // drop to #c0c0c0 and its disabled buttons to #a8a8a8.
    return QStringLiteral(R"(
#CheckerFrame #textEditAction:disabled,
#CheckerFrame #textEditSignature:disabled,
#CheckerFrame #textEditPublicKey:disabled,
#CheckerFrame #lineEditChainId:disabled,
#CheckerFrame #textEditOutput:disabled {
    color: #c0c0c0;
}
#CheckerFrame #pushButtonChainId:disabled,
#CheckerFrame #pushButtonCheck:disabled {
    background-color: #333333;
    color: #a8a8a8;
}
#CheckerFrame #textEditAction,
#CheckerFrame #textEditSignature,
#CheckerFrame #textEditPublicKey,
#CheckerFrame #lineEditChainId,
#CheckerFrame #textEditOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #pushButtonChainId,
#CheckerFrame #pushButtonCheck {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#CheckerFrame #labelAction,
#CheckerFrame #labelSignature,
#CheckerFrame #labelPublicKey,
#CheckerFrame #labelChainId,
#CheckerFrame #labelStatus,
#CheckerFrame #label {
    background-color: #252525;
    color: #ffffff;
}
)");
}

// As on the table and checker pages, the output box is listed among the fields and nothing is
// appended.
QString settingsPageStyleSheet()
{
    // The check boxes follow the table page's pattern, label colours while enabled and button
    // greys while disabled, but their indicators get no rule here. No field rule in this sheet
    // sets a border colour, so that still comes from the window's * rule, where an alpha of 0
    // makes it fully transparent.
    return QStringLiteral(R"(
#SettingsFrame #lineEditChainName:disabled,
#SettingsFrame #lineEditUrl:disabled,
#SettingsFrame #lineEditPort:disabled,
#SettingsFrame #lineEditHistoryApi:disabled,
#SettingsFrame #textEditOutput:disabled {
    color: #c0c0c0;
}
#SettingsFrame #pushButtonConnect:disabled,
#SettingsFrame #pushButtonAddChain:disabled,
#SettingsFrame #pushButtonRemoveChain:disabled,
#SettingsFrame #checkBoxPinned:disabled,
#SettingsFrame #checkBoxSkipSignature:disabled {
    background-color: #333333;
    color: #a8a8a8;
}
#SettingsFrame #lineEditChainName,
#SettingsFrame #lineEditUrl,
#SettingsFrame #lineEditPort,
#SettingsFrame #lineEditHistoryApi,
#SettingsFrame #textEditOutput {
    background-color: #444343;
    color: #ffffff;
    border-radius: 4px;
}
#SettingsFrame #pushButtonConnect,
#SettingsFrame #pushButtonAddChain,
#SettingsFrame #pushButtonRemoveChain {
    background-color: #5f5e5e;
    color: #ffffff;
    border-radius: 4px;
}
#SettingsFrame #labelChainName,
#SettingsFrame #checkBoxPinned,
#SettingsFrame #labelChainId,
#SettingsFrame #label,
#SettingsFrame #label_2,
#SettingsFrame #labelHistoryApi,
#SettingsFrame #checkBoxSkipSignature,
#SettingsFrame #labelDataFolder,
#SettingsFrame #label_3 {
    background-color: #252525;
    color: #ffffff;
}
)");
}
