'use strict';
const p = require('../params');

function getTransactions(node, params) {
  const name = p.name(params, 'account_name');
  return { transactions: node.history.forAccount(name), time_limit_exceeded_error: false };
}

function getControlledAccounts(node, params) {
  const name = p.name(params, 'controlling_account');
  return { controlled_accounts: node.controlledBy(name) };
}

module.exports = { getTransactions, getControlledAccounts };
