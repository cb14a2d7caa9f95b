'use strict';
// push_transaction: the library decodes the packed bytes, hashes the signing
// pre-image and recovers the signers; then the checks a node makes, in the
// order it makes them, and the actions applied all or nothing.
const { Checksum256 } = require('@wharfkit/antelope');
const p = require('../params');
const { fail } = require('../errors');
const { AuthorityChecker, levelText } = require('../authority');
const { checkDeclaredAuthorizations } = require('../authorization');
const { plainAction, actionJson, transactionJson } = require('../transactionJson');
const { processed } = require('../traces');
const {
  hexBytes, decodeTransaction, decodeContextFreeData, signingDigest, recoverSigner,
} = require('../wireTransaction');

const MAX_LIFETIME_MS = 3600 * 1000;

function readPacked(params) {
  const compression = params.compression === undefined ? 'none' : params.compression;
  if (compression !== 'none' && compression !== 0) {
    fail('unknown_transaction_compression', `Unknown transaction compression '${compression}': only none is read`);
  }
  const signatures = p.array(params, 'signatures', []);
  if (!signatures.every((s) => typeof s === 'string')) fail('bad_cast_exception', "Field 'signatures' must hold texts");
  return {
    trxBytes: hexBytes(p.string(params, 'packed_trx'), 'packed_trx'),
    cfdBytes: hexBytes(p.string(params, 'packed_context_free_data', ''), 'packed_context_free_data'),
    signatures,
  };
}

function checkShape(trx, actions) {
  if (actions.length === 0) fail('tx_no_action', 'transaction must have at least one action');
  if (trx.context_free_actions.some((a) => a.authorization.length > 0)) {
    fail('cfa_irrelevant_auth', 'context-free actions cannot require authorization');
  }
  if (actions.some((a) => a.authorization.length === 0)) {
    fail('tx_no_auths', 'transaction must have at least one authorization');
  }
  if (Number(trx.delay_sec) !== 0) fail('transaction_exception', 'transaction cannot be delayed');
}

function checkTiming(node, trx, id) {
  if (node.acceptedIds.has(id)) fail('tx_duplicate', `duplicate transaction ${id}`);
  const head = node.chain.head();
  const expirationMs = trx.expiration.toMilliseconds();
  const expiration = trx.expiration.toString();
  if (expirationMs <= head.timeMs) {
    fail('expired_tx_exception', `expired transaction ${id}, expiration ${expiration}, block time ${head.timestamp}`);
  }
  if (expirationMs > head.timeMs + MAX_LIFETIME_MS) {
    fail('tx_exp_too_far_exception', `Transaction expiration is too far in the future relative to the reference time of ${head.timestamp}, expiration ${expiration} and the maximum transaction lifetime is 3600 seconds`);
  }
  if (!node.chain.matchesReference(Number(trx.ref_block_num), Number(trx.ref_block_prefix))) {
    fail('invalid_ref_block_exception', "Transaction's reference block did not match. Is this transaction from a different fork?");
  }
}

function recoverKeys(signatures, digest) {
  const keys = new Map();
  for (const text of signatures) {
    const key = recoverSigner(text, digest);
    const legacy = key.toLegacyString();
    if (keys.has(legacy)) {
      fail('tx_duplicate_sig', `transaction includes more than one signature signed using the same key associated with public key: ${legacy}`);
    }
    keys.set(legacy, key);
  }
  return [...keys.values()];
}

function checkAuthorization(state, actions, keys) {
  const checker = new AuthorityChecker(state, keys);
  for (const action of actions) {
    for (const level of action.authorization) {
      if (!checker.satisfiedLevel(level)) {
        fail('unsatisfied_authorization', `transaction declares authority '${levelText(level)}', but does not have signatures for it.`);
      }
    }
  }
  const unused = checker.unusedKeys();
  if (unused.length) {
    fail('tx_irrelevant_sig', `transaction bears irrelevant signatures from these keys: ${JSON.stringify(unused)}`);
  }
}

// The accounts an action names: its contract, its authorizers and the
// names in its arguments.
function namedAccounts(trace) {
  return new Set([trace.act.account, ...trace.act.authorization.map((l) => l.actor), ...trace.names]);
}

// eosio's permission actions, read before they run for the checks of the
// declared authorizations.
function decodeSystemAction(node, act) {
  const { abi } = node.contract('eosio');
  try {
    return abi.decode(abi.actionType(act.name), act.hex_data);
  } catch (error) {
    return fail('unpack_exception', `Unable to unpack the data of action eosio::${act.name}: ${error.message}`);
  }
}

function decodePacked(node, params) {
  const { trxBytes, cfdBytes, signatures } = readPacked(params);
  const trx = decodeTransaction(trxBytes, node.profile.headerLayout);
  const contextFreeData = decodeContextFreeData(cfdBytes);
  const id = Checksum256.hash(trxBytes).hexString;
  return { trxBytes, cfdBytes, signatures, trx, contextFreeData, id, actions: trx.actions.map(plainAction) };
}

// The checks before any action runs; signatures are left out of a dry run.
function check(node, { trxBytes, cfdBytes, signatures, trx, contextFreeData, id, actions }, { signed }) {
  checkShape(trx, actions);
  checkTiming(node, trx, id);
  checkDeclaredAuthorizations(node.state, actions, (act) => decodeSystemAction(node, act));
  if (signed) {
    const digest = signingDigest(node.profile.chainId, trxBytes, cfdBytes, contextFreeData);
    checkAuthorization(node.state, actions, recoverKeys(signatures, digest));
  }
}

// A refusal of a transaction whose id is known is remembered for
// get_transaction_status (unless the same id was applied before).
function pushTransaction(node, params) {
  const packed = decodePacked(node, params);
  try {
    check(node, packed, { signed: true });
    return apply(node, packed);
  } catch (error) {
    node.transactionStatus.failed(packed.id, packed.trx.expiration.toString());
    throw error;
  }
}

function apply(node, { trxBytes, cfdBytes, signatures, trx, contextFreeData, id, actions }) {
  const block = node.chain.nextBlock();
  const { traces, cpuUsageUs } = node.state.transact(() => node.execute(actions, block.timeMs));
  node.acceptedIds.add(id);
  node.transactionStatus.applied(id, block.block_num, block.timeMs, trx.expiration.toString());
  const roots = traces.slice(0, actions.length);
  const json = transactionJson(trx, actions, roots.map((t) => t.data), signatures, contextFreeData);
  const names = new Set(roots.flatMap((t) => [...namedAccounts(t)]));
  node.history.record(names, id, json);
  const netWords = Math.ceil(trxBytes.length / 8);
  const included = {
    id,
    signatures,
    packed_context_free_data: cfdBytes.hexString,
    packed_trx: trxBytes.hexString,
    transaction: json,
    net_usage_words: netWords,
    cpu_usage_us: cpuUsageUs,
  };
  node.chain.include(included);
  node.history.recordActions(included, {
    blockNum: block.block_num,
    timeMs: block.timeMs,
    signatures,
    actions: traces.map((t) => ({ trace: t, act: actionJson(t.act, t.data), names: namedAccounts(t) })),
  });
  return { transaction_id: id, processed: processed(node, { id, block, traces, cpuUsageUs, netWords }) };
}

// Runs the transaction as push_transaction would, without signatures, and
// keeps nothing of it: no state, no sequence numbers, no duplicate.
function computeTransaction(node, params) {
  const packed = decodePacked(node, p.object(params, 'transaction'));
  check(node, packed, { signed: false });
  const { trxBytes, id, actions } = packed;
  const block = node.chain.nextBlock();
  const netWords = Math.ceil(trxBytes.length / 8);
  return node.state.tryOut(() => {
    const { traces, cpuUsageUs } = node.execute(actions, block.timeMs);
    return { transaction_id: id, processed: processed(node, { id, block, traces, cpuUsageUs, netWords }) };
  });
}

function sendTransaction2(node, params) {
  return pushTransaction(node, p.object(params, 'transaction'));
}

// Every transaction is tried on its own; one refusal does not stop the rest.
function pushTransactions(node, params) {
  if (!Array.isArray(params)) fail('bad_cast_exception', 'push_transactions takes an array of packed transactions');
  return params.map((item) => {
    try {
      if (typeof item !== 'object' || item === null || Array.isArray(item)) {
        fail('bad_cast_exception', 'each packed transaction must be an object');
      }
      return pushTransaction(node, item);
    } catch (error) {
      if (!error.toReply) throw error;
      return { transaction_id: '', processed: { except: error.toReply(node.profile).error } };
    }
  });
}

module.exports = {
  pushTransaction, pushTransactions, computeTransaction, sendTransaction2,
};
