'use strict';
// Paths the node answers, each with its handler, whether it reads a body and
// whether it takes in transactions (answered with the profile's push
// status). Each profile serves the paths of its era.
const { getInfo } = require('./getInfo');
const { abiJsonToBin } = require('./abiJsonToBin');
const { getRequiredKeys } = require('./getRequiredKeys');
const {
  pushTransaction, pushTransactions, sendTransaction2, computeTransaction,
} = require('./pushTransaction');
const { getAccount } = require('./getAccount');
const { getTableRows } = require('./getTableRows');
const { getBlock } = require('./getBlock');
const { getAbi, getRawAbi, getCodeHash } = require('./getAbi');
const { getCurrencyBalance } = require('./getCurrencyBalance');
const { getAccountsByAuthorizers } = require('./getAccountsByAuthorizers');
const { getTransactions, getControlledAccounts } = require('./accountHistory');
const { getTransactionStatus } = require('./getTransactionStatus');

const COMMON = {
  '/v1/chain/get_info': { handler: getInfo, body: 'none' },
  '/v1/chain/get_required_keys': { handler: getRequiredKeys, body: 'object' },
  '/v1/chain/push_transaction': { handler: pushTransaction, body: 'object', accepts: true },
  '/v1/chain/push_transactions': { handler: pushTransactions, body: 'array', accepts: true },
  '/v1/chain/get_account': { handler: getAccount, body: 'object' },
  '/v1/chain/get_table_rows': { handler: getTableRows, body: 'object' },
  '/v1/chain/get_block': { handler: getBlock, body: 'object' },
  '/v1/chain/get_abi': { handler: getAbi, body: 'object' },
  '/v1/chain/get_raw_abi': { handler: getRawAbi, body: 'object' },
};

const BY_PROFILE = {
  2018: {
    '/v1/chain/abi_json_to_bin': { handler: abiJsonToBin, body: 'object' },
    '/v1/account_history/get_transactions': { handler: getTransactions, body: 'object' },
    '/v1/account_history/get_controlled_accounts': { handler: getControlledAccounts, body: 'object' },
  },
  today: {
    '/v1/chain/send_transaction': { handler: pushTransaction, body: 'object', accepts: true },
    '/v1/chain/send_transaction2': { handler: sendTransaction2, body: 'object', accepts: true },
    '/v1/chain/compute_transaction': { handler: computeTransaction, body: 'object', accepts: true },
    '/v1/chain/get_currency_balance': { handler: getCurrencyBalance, body: 'object' },
    '/v1/chain/get_code_hash': { handler: getCodeHash, body: 'object' },
    '/v1/chain/get_accounts_by_authorizers': { handler: getAccountsByAuthorizers, body: 'object' },
  },
};

const TRANSACTION_STATUS = {
  '/v1/chain/get_transaction_status': { handler: getTransactionStatus, body: 'object' },
};

function endpointsFor(profile) {
  return { ...COMMON, ...BY_PROFILE[profile.name], ...(profile.transactionStatus ? TRANSACTION_STATUS : {}) };
}

module.exports = { endpointsFor };
