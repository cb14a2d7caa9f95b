'use strict';
// Strict readers for the text forms of account names and table keys. The
// library maps any text to some 64-bit name; a node refuses what does not
// read back unchanged.
const { Name, Asset } = require('@wharfkit/antelope');
const { fail } = require('./errors');

const NAME_PATTERN = /^[.1-5a-z]{0,12}[.1-5a-j]?$/;

function isValidName(text) {
  return typeof text === 'string' && NAME_PATTERN.test(text) && Name.from(text).toString() === text;
}

function parseName(text, what = 'name') {
  if (typeof text !== 'string') fail('bad_cast_exception', `${what} must be a string`);
  if (!isValidName(text)) fail('name_type_exception', `Name not properly normalized (name: ${text})`);
  return Name.from(text);
}

const SYMBOL_CODE_PATTERN = /^[A-Z]{1,7}$/;
const SYMBOL_PATTERN = /^([0-9]{1,2}),([A-Z]{1,7})$/;
const UINT64_PATTERN = /^[0-9]{1,20}$/;
const UINT64_MAX = (1n << 64n) - 1n;

// Scopes and primary keys arrive as text: a decimal number, an account name,
// a symbol ("4,SYS": precision in the low byte, then the code) or a symbol
// code (the token tables use SYS as a scope and a key), tried in that order
// as nodes do.
function parseKey(text, what) {
  if (typeof text === 'number' && Number.isSafeInteger(text) && text >= 0) return BigInt(text);
  if (typeof text !== 'string') fail('bad_cast_exception', `${what} must be a string`);
  if (UINT64_PATTERN.test(text) && BigInt(text) <= UINT64_MAX) return BigInt(text);
  if (isValidName(text)) return BigInt(Name.from(text).value.toString());
  const symbol = SYMBOL_PATTERN.exec(text);
  if (symbol && Number(symbol[1]) <= 18) {
    return (BigInt(Asset.SymbolCode.from(symbol[2]).value.toString()) << 8n) | BigInt(symbol[1]);
  }
  if (SYMBOL_CODE_PATTERN.test(text)) return BigInt(Asset.SymbolCode.from(text).value.toString());
  fail('chain_type_exception', `Could not convert ${what} string '${text}' to any of the following: uint64_t, valid name, or valid symbol (with or without the precision)`);
}

function nameKey(name) {
  return BigInt(Name.from(name).value.toString());
}

module.exports = { isValidName, parseName, parseKey, nameKey };
