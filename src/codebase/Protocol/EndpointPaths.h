#pragma once

#include <QString>

// Node endpoint paths: a group prefix followed directly by the endpoint name.
namespace Endpoint {

inline const QString chainGroup = QStringLiteral("/v1/chain");
inline const QString historyGroup = QStringLiteral("/v1/account_history");
inline const QString netGroup = QStringLiteral("/v1/net");
inline const QString walletGroup = QStringLiteral("/v1/wallet");

inline const QString getInfo = chainGroup + "/get_info";
inline const QString getCode = chainGroup + "/get_code";
inline const QString getAccount = chainGroup + "/get_account";
inline const QString getTableRows = chainGroup + "/get_table_rows";
inline const QString getCurrencyBalance = chainGroup + "/get_currency_balance";
inline const QString getCurrencyStats = chainGroup + "/get_currency_stats";
inline const QString abiJsonToBin = chainGroup + "/abi_json_to_bin";
inline const QString getAbi = chainGroup + "/get_abi";
inline const QString getRequiredKeys = chainGroup + "/get_required_keys";
inline const QString getBlock = chainGroup + "/get_block";
inline const QString pushTransaction = chainGroup + "/push_transaction";
inline const QString pushTransactions = chainGroup + "/push_transactions";
inline const QString getRawAbi = chainGroup + "/get_raw_abi";
inline const QString getCodeHash = chainGroup + "/get_code_hash";
// Today's nodes that track finality: where a transaction is, by its id.
inline const QString getTransactionStatus = chainGroup + "/get_transaction_status";
// Today's nodes: runs a transaction without keeping it.
inline const QString computeTransaction = chainGroup + "/compute_transaction";
// Served only by nodes started with enable-account-queries = true.
inline const QString getAccountsByAuthorizers = chainGroup + "/get_accounts_by_authorizers";

inline const QString getTransaction = historyGroup + "/get_transaction";
inline const QString getTransactions = historyGroup + "/get_transactions";
inline const QString getKeyAccounts = historyGroup + "/get_key_accounts";
inline const QString getControlledAccounts = historyGroup + "/get_controlled_accounts";

// Hyperion, the history service in front of today's nodes: its own v2 API
// (GET with a query string) and its v1-compatible history API (POST).
inline const QString hyperionV2Actions = QStringLiteral("/v2/history/get_actions");
inline const QString hyperionV2Transaction = QStringLiteral("/v2/history/get_transaction");
inline const QString hyperionV1Actions = QStringLiteral("/v1/history/get_actions");
inline const QString hyperionControlledAccounts = QStringLiteral("/v1/history/get_controlled_accounts");

// The node-side net and wallet APIs are listed for completeness only: wallets
// are kept locally and Ferrowick never calls them.
inline const QString netConnect = netGroup + "/connect";
inline const QString netDisconnect = netGroup + "/disconnect";
inline const QString netStatus = netGroup + "/status";
inline const QString netConnections = netGroup + "/connections";

inline const QString walletCreate = walletGroup + "/create";
inline const QString walletOpen = walletGroup + "/open";
inline const QString walletListWallets = walletGroup + "/list_wallets";
inline const QString walletListKeys = walletGroup + "/list_keys";
inline const QString walletGetPublicKeys = walletGroup + "/get_public_keys";
inline const QString walletLock = walletGroup + "/lock";
inline const QString walletLockAll = walletGroup + "/lock_all";
inline const QString walletUnlock = walletGroup + "/unlock";
inline const QString walletImportKey = walletGroup + "/import_key";
inline const QString walletSignTransaction = walletGroup + "/sign_transaction";

} // namespace Endpoint

inline const QString jsonContentType = QStringLiteral("application/json");
