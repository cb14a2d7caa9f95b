'use strict';
// get_table_rows over the primary key or a secondary index: rows between
// the bounds (both inclusive, an empty bound is open) in key order, or the
// reverse, at most limit of them; "more" when rows are left over, with
// next_key the key of the first of them, written as the bounds are read.
// show_payer gives each row as {data, payer}.
const p = require('../params');
const { fail } = require('../errors');
const { parseKey } = require('../names');
const keys = require('../tableKeys');

// A text member; a node takes a number for one as its digits.
function text(params, key) {
  return typeof params[key] === 'number' ? String(params[key]) : p.string(params, key, '');
}

function optionalBool(params, key) {
  return params[key] === null ? false : p.bool(params, key, false);
}

function bound(params, key, keyType, primary) {
  const given = text(params, key);
  return given === '' ? null : keys.readBound(given, keyType, primary, key);
}

// The index asked for: the key type asked for, which writes next_key, and
// each row's key as the index keeps it; or null
// when the contract keeps no such index (a node then finds no rows).
function chosenIndex(contract, table, position, keyType) {
  if (position === 1) return { keyType: keyType === 'name' ? 'name' : 'i64', key: null };
  if (keyType === '') fail('contract_table_query_exception', 'key type required for non-primary index');
  if (!keys.STORAGE[keyType]) fail('contract_table_query_exception', `Unsupported secondary index type: ${keyType}`);
  const declared = ((contract.indexes || {})[table] || []).find((i) => i.position === position);
  if (!declared || keys.STORAGE[declared.keyType] !== keys.STORAGE[keyType]) return null;
  return { keyType, key: (row) => keys.rowKey(declared.key(row), declared.keyType) };
}

function compare(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

function getTableRows(node, params) {
  const code = p.name(params, 'code');
  const scope = parseKey(p.member(params, 'scope'), 'scope');
  const table = p.string(params, 'table');
  const json = p.bool(params, 'json', false);
  const limit = p.count(params, 'limit', 10);
  const reverse = optionalBool(params, 'reverse');
  const showPayer = optionalBool(params, 'show_payer');
  const keyType = text(params, 'key_type');
  const position = keys.indexPosition(text(params, 'index_position'));
  text(params, 'encode_type');
  if (!node.state.account(code)) fail('account_query_exception', `Fail to retrieve account for ${code}`);
  const contract = node.contract(code);
  const type = contract && contract.abi.tableType(table);
  if (!type) fail('contract_table_query_exception', `Table ${table} is not specified in the ABI`);
  const index = chosenIndex(contract, table, position, keyType);
  const lower = bound(params, 'lower_bound', keyType, position === 1);
  const upper = bound(params, 'upper_bound', keyType, position === 1);
  const stored = index && node.state.table(code, scope, table);
  if (!stored) return { rows: [], more: false, next_key: '' };
  const entries = [...stored.entries()].map(([primary, hex]) => ({
    primary,
    hex,
    key: index.key ? index.key(contract.abi.decode(type, hex)) : primary,
  }));
  entries.sort((a, b) => compare(a.key, b.key) || compare(a.primary, b.primary));
  const inRange = entries.filter((e) => (lower === null || e.key >= lower) && (upper === null || e.key <= upper));
  if (reverse) inRange.reverse();
  const rows = inRange.slice(0, limit).map((e) => {
    const data = json ? contract.abi.decode(type, e.hex) : e.hex;
    return showPayer ? { data, payer: node.state.payer(code, scope, table, e.primary) } : data;
  });
  const next = inRange[limit];
  return { rows, more: next !== undefined, next_key: next === undefined ? '' : keys.keyText(next.key, index.keyType) };
}

module.exports = { getTableRows };
