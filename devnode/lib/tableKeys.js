'use strict';
// How a node reads get_table_rows' index_position, key_type and bounds, and
// writes next_key back in the form its bounds take. Keys compare as BigInt
// for the integer and digest types and as Number for the float types.
const { Name, UInt64 } = require('@wharfkit/antelope');
const { fail } = require('./errors');
const { isValidName, parseKey } = require('./names');

// The index tables of a contract: key types that share one hold the same keys.
const STORAGE = {
  i64: 'idx64', name: 'idx64', i128: 'idx128', i256: 'idx256', sha256: 'idx256', ripemd160: 'idx256',
  float64: 'idx_double', float128: 'idx_long_double',
};

// Words a node takes for an index position, by their first letters, as
// "secondary", "third" or "tenth"; else a number, where 0 and 1 are the
// primary key.
const POSITION_WORDS = [
  [/^(first|primary|one)$/, 1], [/^(sec|two$)/, 2], [/^(ter|th)/, 3], [/^fou/, 4], [/^fi/, 5], [/^six/, 6],
  [/^sev/, 7], [/^eig/, 8], [/^nin/, 9], [/^ten/, 10],
];

function indexPosition(text) {
  if (text === '') return 1;
  const word = POSITION_WORDS.find(([pattern]) => pattern.test(text));
  if (word) return word[1];
  if (!/^[0-9]{1,20}$/.test(text)) fail('contract_table_query_exception', `Invalid index_position: ${text}`);
  return Math.max(1, Number(text));
}

const HEX = /^[0-9a-fA-F]+$/;

function unreadable(what, text) {
  return fail('chain_type_exception', `Could not convert ${what} string '${text}' to key type.`);
}

function wideInteger(text, what, bits) {
  const hex = /^0x([0-9a-fA-F]{1,64})$/.exec(text);
  if (!hex && !/^[0-9]{1,78}$/.test(text)) unreadable(what, text);
  const value = BigInt(hex ? `0x${hex[1]}` : text);
  if (value >= 1n << BigInt(bits)) unreadable(what, text);
  return value;
}

// A digest's bytes as the node's 256-bit index keeps them: two 128-bit
// halves, each read little-endian, the first half the higher.
function digestKey(hex) {
  const bytes = Buffer.from(hex.padEnd(64, '0'), 'hex');
  const half = (start) => BigInt(`0x${Buffer.from(bytes.subarray(start, start + 16)).reverse().toString('hex')}`);
  return (half(0) << 128n) | half(16);
}

function digestHex(key, length) {
  const half = (value) => Buffer.from(value.toString(16).padStart(32, '0'), 'hex').reverse().toString('hex');
  return (half(key >> 128n) + half(key & ((1n << 128n) - 1n))).slice(0, length);
}

function digest(text, what, length) {
  if (text.length !== length || !HEX.test(text)) unreadable(what, text);
  return digestKey(text.toLowerCase());
}

function float(text, what) {
  if (!/^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/.test(text)) unreadable(what, text);
  return Number(text);
}

// Reads a bound as the key type of the index asked for; primary says
// whether that is the primary key, read as a number, name or symbol
// unless the key type is name.
function readBound(text, keyType, primary, what) {
  if (keyType === 'name') {
    if (!isValidName(text)) fail('name_type_exception', `Name not properly normalized (name: ${text})`);
    return BigInt(Name.from(text).value.toString());
  }
  if (primary || keyType === 'i64') return parseKey(text, what);
  switch (keyType) {
    case 'i128': return wideInteger(text, what, 128);
    case 'i256': return wideInteger(text, what, 256);
    case 'sha256': return digest(text, what, 64);
    case 'ripemd160': return digest(text, what, 40);
    default: return float(text, what);
  }
}

// A row's key as the index compares it, from the value the row holds.
function rowKey(value, keyType) {
  switch (keyType) {
    case 'name': return BigInt(Name.from(value).value.toString());
    case 'sha256': case 'ripemd160': return digestKey(String(value).toLowerCase());
    case 'float64': case 'float128': return Number(value);
    default: return BigInt(value);
  }
}

function keyText(key, keyType) {
  switch (keyType) {
    case 'name': return Name.from(UInt64.from(key.toString())).toString();
    case 'i256': return `0x${key.toString(16).padStart(64, '0')}`;
    case 'sha256': return digestHex(key, 64);
    case 'ripemd160': return digestHex(key, 40);
    default: return String(key);
  }
}

module.exports = {
  STORAGE, indexPosition, readBound, rowKey, keyText,
};
