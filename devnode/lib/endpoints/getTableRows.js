'use strict';
// get_table_rows over the primary key: rows between the bounds (both
// inclusive, an empty bound is open), at most limit of them, "more" when
// rows are left over.
const p = require('../params');
const { fail } = require('../errors');
const { parseKey } = require('../names');

function bound(params, key) {
  const text = params[key] === undefined ? '' : params[key];
  return text === '' ? null : parseKey(text, key);
}

function getTableRows(node, params) {
  const code = p.name(params, 'code');
  const scope = parseKey(p.member(params, 'scope'), 'scope');
  const table = p.string(params, 'table');
  const json = p.bool(params, 'json', false);
  const limit = p.count(params, 'limit', 10);
  const lower = bound(params, 'lower_bound');
  const upper = bound(params, 'upper_bound');
  if (!node.state.account(code)) fail('account_query_exception', `Fail to retrieve account for ${code}`);
  const contract = node.contract(code);
  const type = contract && contract.abi.tableType(table);
  if (!type) fail('contract_table_query_exception', `Table ${table} is not specified in the ABI`);
  const stored = node.state.table(code, scope, table);
  const keys = stored ? [...stored.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0)) : [];
  const inRange = keys.filter((k) => (lower === null || k >= lower) && (upper === null || k <= upper));
  const rows = inRange.slice(0, limit).map((k) => (json ? contract.abi.decode(type, stored.get(k)) : stored.get(k)));
  const next = inRange[limit];
  return { rows, more: next !== undefined, next_key: next === undefined ? '' : next.toString() };
}

module.exports = { getTableRows };
