'use strict';
// Paths the node answers, each with its handler and whether it reads a body.
const { getInfo } = require('./getInfo');
const { abiJsonToBin } = require('./abiJsonToBin');
const { getRequiredKeys } = require('./getRequiredKeys');
const { pushTransaction, pushTransactions } = require('./pushTransaction');
const { getAccount } = require('./getAccount');
const { getTableRows } = require('./getTableRows');
const { getBlock } = require('./getBlock');
const { getTransactions, getControlledAccounts } = require('./accountHistory');

const ENDPOINTS = {
  '/v1/chain/get_info': { handler: getInfo, body: 'none' },
  '/v1/chain/abi_json_to_bin': { handler: abiJsonToBin, body: 'object' },
  '/v1/chain/get_required_keys': { handler: getRequiredKeys, body: 'object' },
  '/v1/chain/push_transaction': { handler: pushTransaction, body: 'object' },
  '/v1/chain/push_transactions': { handler: pushTransactions, body: 'array' },
  '/v1/chain/get_account': { handler: getAccount, body: 'object' },
  '/v1/chain/get_table_rows': { handler: getTableRows, body: 'object' },
  '/v1/chain/get_block': { handler: getBlock, body: 'object' },
  '/v1/account_history/get_transactions': { handler: getTransactions, body: 'object' },
  '/v1/account_history/get_controlled_accounts': { handler: getControlledAccounts, body: 'object' },
};

module.exports = { ENDPOINTS };
