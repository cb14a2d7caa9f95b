'use strict';
// A hostile node, one lie at a time, for checking that Ferrowick does not
// take a node's word where it can check it. Each lie spoils one answer and
// leaves the node's own state and checks as they are.
const { Bytes, Checksum256, KeyType, PrivateKey } = require('@wharfkit/antelope');

const LIE_MODES = new Set(['head-block-id', 'head-block-time', 'chain-id-changes', 'required-keys', 'foreign-required-key', 'abi', 'binargs']);
const TWO_HOURS_MS = 2 * 3600 * 1000;

function hashOf(text) {
  return Checksum256.hash(Bytes.from(text, 'utf8'));
}

// A key made from a published text, so no wallet holds it by chance.
const DECOY_KEY = new PrivateKey(KeyType.K1, Bytes.from(hashOf('devnode decoy key').array)).toPublic().toLegacyString();

function timeText(ms) {
  return new Date(ms).toISOString().slice(0, 23);
}

// Called once per get_info; the count makes every second reply differ.
function lieInInfo(mode, info, count) {
  switch (mode) {
    case 'head-block-id': return { ...info, head_block_id: `${info.head_block_id.slice(0, 62)}zz` };
    case 'head-block-time': return { ...info, head_block_time: timeText(Date.parse(`${info.head_block_time}Z`) + TWO_HOURS_MS) };
    case 'chain-id-changes': return count % 2 === 0 ? { ...info, chain_id: hashOf(`${info.chain_id} ${count}`).hexString } : info;
    default: return info;
  }
}

// required-keys adds a key nobody holds; foreign-required-key names every
// offered key, also those no declared authority needs, to collect a
// signature by an unrelated key of the wallet.
function lieInRequiredKeys(mode, keys, offered) {
  if (mode === 'required-keys') return [...keys, DECOY_KEY];
  if (mode === 'foreign-required-key') return [...keys, ...offered.filter((text) => !keys.includes(text))];
  return keys;
}

// The transfer struct with its two names swapped and the memo read as
// bytes: JSON packed locally from this ABI is not what the node decodes.
function lieInAbi(mode, json) {
  if (mode !== 'abi') return json;
  const structs = json.structs.map((s) => {
    if (s.name !== 'transfer') return s;
    const fields = s.fields.map((f) => (f.name === 'memo' ? { ...f, type: 'bytes' } : f));
    const from = fields.findIndex((f) => f.name === 'from');
    const to = fields.findIndex((f) => f.name === 'to');
    if (from >= 0 && to >= 0) [fields[from], fields[to]] = [fields[to], fields[from]];
    return { ...s, fields };
  });
  return { ...json, structs };
}

// Arguments with a recipient get another existing recipient.
function lieInArgs(mode, args) {
  if (mode !== 'binargs' || !args || typeof args.to !== 'string') return args;
  const other = ['eosio.token', 'eosio'].find((n) => n !== args.to && n !== args.from) || 'eosio.null';
  return { ...args, to: other };
}

module.exports = { LIE_MODES, DECOY_KEY, lieInInfo, lieInRequiredKeys, lieInAbi, lieInArgs };
