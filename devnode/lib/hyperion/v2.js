'use strict';
// Hyperion's v2 routes (GET, members in the query string).
const { timeText } = require('../Chain');
const { nameKey } = require('../names');
const { HyperionError, invalid } = require('./errors');
const q = require('./params');
const { v2Action } = require('./actions');

const WHERE = 'querystring';
const MAX_LIMIT = 1000;

function sortOrder(query) {
  const sort = q.text(query, WHERE, 'sort');
  if (sort === null || sort === 'desc' || sort === '-1') return 'desc';
  if (sort === 'asc' || sort === '1') return 'asc';
  return invalid(WHERE, '/sort must be equal to one of the allowed values');
}

// Newest first; sort=asc reads forward from "after" or up to "before".
function getActions(node, query) {
  const started = Date.now();
  const account = q.name(query, WHERE, 'account');
  const limit = Math.min(q.integer(query, WHERE, 'limit', 10, 1), MAX_LIMIT);
  const skip = q.integer(query, WHERE, 'skip', 0, 0);
  const order = sortOrder(query);
  const after = q.time(query, WHERE, 'after');
  const before = q.time(query, WHERE, 'before');
  if (order === 'asc' && after === null && before === null) invalid(WHERE, 'sort=asc needs after or before');
  const found = node.history.indexed(account)
    .filter((e) => (after === null || e.timeMs > after) && (before === null || e.timeMs < before));
  const ordered = order === 'asc' ? found : [...found].reverse();
  const head = node.chain.head();
  return {
    query_time_ms: Date.now() - started,
    cached: false,
    lib: q.text(query, WHERE, 'checkLib') === 'true' ? node.chain.lastIrreversible().block_num : 0,
    total: { value: found.length, relation: 'eq' },
    last_indexed_block: head.block_num,
    last_indexed_block_time: head.timestamp,
    actions: ordered.slice(skip, skip + limit).map(v2Action),
  };
}

// Accounts made at genesis have no creating transaction; eosio made
// itself.
function getCreator(node, query) {
  const name = q.name(query, WHERE, 'account', { required: true });
  const account = node.state.account(name);
  if (!account) throw new HyperionError(500, 'account not found');
  if (account.creator === null) {
    return { account: name, creator: name === 'eosio' ? '__self__' : 'eosio', timestamp: timeText(account.createdMs), block_num: 1, trx_id: '' };
  }
  const made = node.history.indexed(name).find((e) => e.act.name === 'newaccount' && e.act.data && e.act.data.name === name);
  if (!made) throw new HyperionError(500, 'account not found');
  return { account: name, creator: account.creator, timestamp: timeText(made.timeMs), block_num: made.blockNum, trx_id: made.included.id };
}

function getKeyAccounts(node, query) {
  const key = q.publicKey(query, WHERE, 'public_key');
  const names = [...node.state.accounts.values()]
    .filter((a) => [...a.permissions.values()].some((perm) => perm.auth.keys.some((k) => k.key.toLegacyString() === key)))
    .map((a) => a.name);
  return { account_names: names.sort() };
}

// Every balance the account holds in a contract with an accounts table.
function getTokens(node, query) {
  const started = Date.now();
  const name = q.name(query, WHERE, 'account', { required: true });
  const tokens = [];
  for (const code of [...node.contracts.keys()].sort()) {
    const { abi } = node.contract(code);
    const type = abi.tableType('accounts');
    if (!type) continue;
    const rows = node.state.table(code, nameKey(name), 'accounts');
    for (const hex of rows ? rows.values() : []) {
      const [amount, symbol] = abi.decode(type, hex).balance.split(' ');
      const precision = amount.includes('.') ? amount.split('.')[1].length : 0;
      tokens.push({ symbol, precision, amount: Number(amount), contract: code });
    }
  }
  return { query_time_ms: Date.now() - started, cached: false, account: name, tokens };
}

// Every action of the transaction, or executed false and none for an id
// the index does not hold (yet).
function getTransaction(node, query) {
  const started = Date.now();
  const id = q.text(query, WHERE, 'id', { required: true }).toLowerCase();
  const actions = node.history.ofTransaction(id);
  return {
    query_time_ms: Date.now() - started,
    executed: actions.length > 0,
    cached: false,
    cached_lib: false,
    trx_id: id,
    lib: node.chain.lastIrreversible().block_num,
    actions: actions.map(v2Action),
  };
}

module.exports = {
  getActions, getCreator, getKeyAccounts, getTokens, getTransaction,
};
