'use strict';
// get_currency_balance: the balances a token contract keeps for an account,
// as asset texts, only those of one symbol when it is given.
const p = require('../params');
const { fail } = require('../errors');
const { nameKey } = require('../names');

function getCurrencyBalance(node, params) {
  const code = p.name(params, 'code');
  const account = p.name(params, 'account');
  const symbol = params.symbol === undefined || params.symbol === null ? null : p.string(params, 'symbol');
  if (!node.state.account(code)) fail('account_query_exception', `Fail to retrieve account for ${code}`);
  const contract = node.contract(code);
  const type = contract && contract.abi.tableType('accounts');
  if (!type) fail('contract_table_query_exception', `Table accounts is not specified in the ABI of ${code}`);
  const rows = node.state.table(code, nameKey(account), 'accounts');
  const balances = rows ? [...rows.values()].map((hex) => contract.abi.decode(type, hex).balance) : [];
  return balances.filter((text) => symbol === null || text.split(' ')[1] === symbol);
}

module.exports = { getCurrencyBalance };
