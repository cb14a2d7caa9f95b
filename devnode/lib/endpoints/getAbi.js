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

// Stands in for the hash of contract code the devnode does not have.
function codeHash(name) {
  return Checksum256.hash(Bytes.from(`${name} code`, 'utf8')).hexString;
}

function getRawAbi(node, params) {
  const { name, contract } = contractOf(node, params);
  const held = params.abi_hash === undefined ? null : p.string(params, 'abi_hash').toLowerCase();
  const bytes = contract ? Serializer.encode({ object: ABI.from(abiJson(node, contract)) }) : Bytes.from([]);
  const abiHash = Checksum256.hash(bytes).hexString;
  const reply = { account_name: name, code_hash: contract ? codeHash(name) : ZERO_HASH, abi_hash: abiHash };
  if (held !== abiHash) reply.abi = Buffer.from(bytes.array).toString('base64');
  return reply;
}

module.exports = { getAbi, getRawAbi };
