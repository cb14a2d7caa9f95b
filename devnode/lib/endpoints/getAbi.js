'use strict';
// get_abi and get_raw_abi: the contract's ABI as JSON, and as the library's
// binary ABI encoding in base64 with its SHA-256, so a client that sends the
// hash it holds is not sent the same ABI again.
const { ABI, Bytes, Checksum256, Serializer } = require('@wharfkit/antelope');
const p = require('../params');
const { fail } = require('../errors');
const { lieInAbi } = require('../lies');

const ZERO_HASH = '0'.repeat(64);

function contractOf(node, params) {
  const name = p.name(params, 'account_name');
  if (!node.state.account(name)) fail('account_query_exception', `Fail to retrieve account for ${name}`);
  return { name, contract: node.contract(name) };
}

function abiJson(node, contract) {
  return lieInAbi(node.lie, Serializer.objectify(contract.abi.abi));
}

function getAbi(node, params) {
  const { name, contract } = contractOf(node, params);
  return contract ? { account_name: name, abi: abiJson(node, contract) } : { account_name: name };
}

// The SHA-256 of the code set on the account; for a contract the devnode
// runs without code, the hash of "ACCOUNT code" stands in; zeros without
// code.
function codeHash(node, name) {
  const code = node.state.codeOf(name);
  if (code.codeHash !== null) return code.codeHash;
  return code.standIn ? Checksum256.hash(Bytes.from(`${name} code`, 'utf8')).hexString : ZERO_HASH;
}

// The bytes setabi stored, or the ABI the devnode holds in the binary
// encoding.
function abiBytes(node, contract) {
  if (!contract) return Bytes.from([]);
  if (contract.rawAbi && node.lie !== 'abi') return Bytes.from(contract.rawAbi, 'hex');
  return Serializer.encode({ object: ABI.from(abiJson(node, contract)) });
}

function getRawAbi(node, params) {
  const { name, contract } = contractOf(node, params);
  const held = params.abi_hash === undefined ? null : p.string(params, 'abi_hash').toLowerCase();
  const bytes = abiBytes(node, contract);
  const abiHash = Checksum256.hash(bytes).hexString;
  const reply = { account_name: name, code_hash: codeHash(node, name), abi_hash: abiHash };
  if (held !== abiHash) reply.abi = Buffer.from(bytes.array).toString('base64');
  return reply;
}

// get_code_hash {"account_name"} -> {"account_name", "code_hash"}.
function getCodeHash(node, params) {
  const name = p.name(params, 'account_name');
  if (!node.state.account(name)) fail('account_query_exception', `Fail to retrieve account for ${name}`);
  return { account_name: name, code_hash: codeHash(node, name) };
}

module.exports = { getAbi, getRawAbi, getCodeHash };
