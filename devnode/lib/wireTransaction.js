'use strict';
// The pushed transaction bytes, in one of two header layouts. Ferrowick's
// carries the kilo-CPU limit as a variable-length integer, where the
// library's standard header (today's nodes) has a one-byte max_cpu_usage_ms;
// both give the same bytes for values below 128 (Ferrowick always sends 0).
// The library decodes either through its struct, and hashes the signing
// pre-image over the node's chain id.
const {
  Action, ABIDecoder, Bytes, Checksum256, Serializer, Signature, Struct, Transaction, TransactionExtension,
} = require('@wharfkit/antelope');
const { fail } = require('./errors');

class WireTransaction extends Struct {}
const FIELDS = [
  ['expiration', 'time_point_sec'],
  ['ref_block_num', 'uint16'],
  ['ref_block_prefix', 'uint32'],
  ['max_net_usage_words', 'varuint32'],
  ['max_kcpu_usage', 'varuint32'],
  ['delay_sec', 'varuint32'],
  ['context_free_actions', Action, { array: true }],
  ['actions', Action, { array: true }],
  ['transaction_extensions', TransactionExtension, { array: true }],
];
for (const [name, type, options] of FIELDS) Struct.field(type, options)(WireTransaction.prototype, name);
Struct.type('ferrowick_transaction')(WireTransaction);

const LAYOUTS = { ferrowick: WireTransaction, standard: Transaction };
const HEX = /^(?:[0-9a-fA-F]{2})*$/;

function hexBytes(text, what) {
  if (typeof text !== 'string' || !HEX.test(text)) fail('packed_transaction_type_exception', `${what} is not hexadecimal text`);
  return Bytes.from(text, 'hex');
}

// Exactly the given bytes as one transaction, nothing before or after, in the
// one encoding that writes it back byte for byte.
function decodeTransaction(bytes, layout) {
  let trx;
  try {
    const decoder = new ABIDecoder(bytes.array);
    trx = Serializer.decode({ data: decoder, type: LAYOUTS[layout] });
    if (decoder.canRead()) throw new Error('bytes left over after the transaction');
  } catch (error) {
    fail('packed_transaction_type_exception', `packed_trx does not hold a transaction: ${error.message}`);
  }
  if (!Serializer.encode({ object: trx }).equals(bytes)) {
    fail('packed_transaction_type_exception', 'packed_trx is not in its canonical encoding');
  }
  return trx;
}

function decodeContextFreeData(bytes) {
  if (bytes.length === 0) return [];
  try {
    const decoder = new ABIDecoder(bytes.array);
    const items = Serializer.decode({ data: decoder, type: 'bytes[]' });
    if (decoder.canRead()) throw new Error('bytes left over');
    return items;
  } catch (error) {
    fail('packed_transaction_type_exception', `packed_context_free_data is malformed: ${error.message}`);
  }
}

// SHA-256 over the chain id, the transaction bytes and the digest of the
// packed context-free data (32 zero bytes when there is none).
function signingDigest(chainId, trxBytes, cfdBytes, contextFreeData) {
  const cfdDigest = contextFreeData.length ? Checksum256.hash(cfdBytes).array : new Uint8Array(32);
  const preimage = Bytes.from(chainId.array).appending(trxBytes).appending(cfdDigest);
  return Checksum256.hash(preimage);
}

// Nodes accept only signatures whose r and s need all 32 bytes and have no
// high bit: the form every EOS signer produces.
function isCanonical(data) {
  const r = data.subarray(1, 33);
  const s = data.subarray(33, 65);
  return !(r[0] & 0x80) && !(r[0] === 0 && !(r[1] & 0x80)) && !(s[0] & 0x80) && !(s[0] === 0 && !(s[1] & 0x80));
}

function recoverSigner(text, digest) {
  let signature;
  try {
    signature = Signature.from(text);
  } catch (error) {
    fail('packed_transaction_type_exception', `signature '${text}' is malformed: ${error.message}`);
  }
  const data = signature.data.array;
  if (signature.type !== 'K1' || data.length !== 65 || data[0] < 31 || data[0] > 34) {
    fail('packed_transaction_type_exception', `signature '${text}' is not a compact K1 signature`);
  }
  if (!isCanonical(data)) fail('packed_transaction_type_exception', `signature '${text}' is not canonical`);
  try {
    return signature.recoverDigest(digest);
  } catch {
    fail('packed_transaction_type_exception', `unable to reconstruct public key from signature '${text}'`);
  }
}

module.exports = {
  WireTransaction, hexBytes, decodeTransaction, decodeContextFreeData, signingDigest, recoverSigner,
};
