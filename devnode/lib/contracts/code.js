'use strict';
// eosio's setcode and setabi. The devnode runs no WebAssembly: code set on
// an account is kept for its hash and the RAM it costs (ten bytes for each
// byte, as nodes bill it), and actions sent to the account are read by the
// ABI set on it and change nothing, unless the devnode runs that contract
// itself. setabi's bytes must hold an ABI in its binary encoding; get_abi
// and get_raw_abi then serve it, the latter with those very bytes.
const { ABI, ABIDecoder, Bytes, Checksum256, Serializer } = require('@wharfkit/antelope');
const { ContractAbi } = require('../ContractAbi');
const { fail } = require('../errors');

// "\0asm" and version 1.
const WASM_HEADER = '0061736d01000000';

function setcode(ctx, data) {
  const { state } = ctx;
  ctx.requireAuth(data.account);
  if (Number(data.vmtype) !== 0) fail('invalid_contract_vm_type', 'code should be 0');
  if (Number(data.vmversion) !== 0) fail('invalid_contract_vm_version', 'version should be 0');
  const code = String(data.code).toLowerCase();
  const hash = code.length ? Checksum256.hash(Bytes.from(code, 'hex')).hexString : null;
  if (code.length && !code.startsWith(WASM_HEADER)) {
    fail('wasm_serialization_error', 'wasm module does not start with the magic number \\0asm and version 1');
  }
  const before = state.codeOf(data.account);
  const existing = before.codeHash !== null || before.standIn;
  if (!code.length && !existing) fail('set_exact_code', 'contract is already cleared');
  if (hash !== null && hash === before.codeHash) fail('set_exact_code', 'contract is already running this version of code');
  state.setCode(data.account, {
    codeBytes: code.length / 2, codeHash: hash, standIn: false, codeSequence: before.codeSequence + 1, codeUpdateMs: ctx.timeMs,
  });
}

function readAbi(hex) {
  try {
    const decoder = new ABIDecoder(Bytes.from(hex, 'hex').array);
    const abi = Serializer.decode({ data: decoder, type: ABI });
    if (decoder.canRead()) throw new Error('bytes left over after the ABI');
    return new ContractAbi(Serializer.objectify(abi));
  } catch (error) {
    return fail('abi_exception', `abi bytes do not hold a binary ABI: ${error.message}`);
  }
}

// Empty bytes clear the ABI. A contract the devnode runs keeps running.
function setabi(ctx, data) {
  const { state, node } = ctx;
  ctx.requireAuth(data.account);
  const hex = String(data.abi).toLowerCase();
  const current = node.contract(data.account);
  const actions = current ? current.actions : {};
  node.setContract(data.account, hex.length ? { abi: readAbi(hex), actions, rawAbi: hex } : null);
  const before = state.codeOf(data.account);
  state.setCode(data.account, { abiBytes: hex.length / 2, abiSequence: before.abiSequence + 1 });
}

module.exports = { setcode, setabi };
