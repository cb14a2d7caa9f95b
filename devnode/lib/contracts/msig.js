'use strict';
// eosio.msig as today's chains run it: a proposer stores a transaction and
// names the permissions whose approval it needs (table proposal, and
// approvals2 with the requested and provided approvals, both scoped by the
// proposer); once the approvals satisfy the transaction's authorizations
// anyone may exec it, which sends its actions inline. The proposer may
// cancel at any time, anyone else after the expiration.
const { Checksum256 } = require('@wharfkit/antelope');
const { assertMessage, fail } = require('../errors');
const { nameKey } = require('../names');
const { timeText } = require('../Chain');
const { AuthorityChecker } = require('../authority');
const { checkDeclaredAuthorizations } = require('../authorization');

const CODE = 'eosio.msig';
const APPROVALS_VERSION = 1;

function proposals(ctx, proposer) {
  const scope = nameKey(proposer);
  return {
    get: (name) => {
      const hex = ctx.state.row(CODE, scope, 'proposal', nameKey(name));
      return hex ? ctx.abi.decode('proposal', hex) : null;
    },
    set: (row) => ctx.state.setRow(CODE, scope, 'proposal', nameKey(row.proposal_name), ctx.abi.encode('proposal', row).hexString, proposer),
    remove: (name) => ctx.state.removeRow(CODE, scope, 'proposal', nameKey(name)),
  };
}

function approvals(ctx, proposer) {
  const scope = nameKey(proposer);
  return {
    get: (name) => {
      const hex = ctx.state.row(CODE, scope, 'approvals2', nameKey(name));
      return hex ? ctx.abi.decode('approvals_info', hex) : null;
    },
    set: (row) => ctx.state.setRow(CODE, scope, 'approvals2', nameKey(row.proposal_name), ctx.abi.encode('approvals_info', row).hexString, proposer),
    remove: (name) => ctx.state.removeRow(CODE, scope, 'approvals2', nameKey(name)),
  };
}

function found(row) {
  assertMessage(row, 'proposal not found');
  return row;
}

// The transaction's bytes: what follows proposer, proposal_name and the
// requested levels in the action's data.
function packedTransaction(hexData, requestedCount) {
  let offset = 16;
  let count = requestedCount;
  do {
    offset += 1;
    count = Math.floor(count / 128);
  } while (count > 0);
  return hexData.slice(2 * (offset + 16 * requestedCount));
}

function unpackTransaction(ctx, hex) {
  return ctx.abi.decode('transaction', hex);
}

function nowSec(ctx) {
  return Math.floor(ctx.timeMs / 1000);
}

function expirationSec(trx) {
  return Math.floor(Date.parse(`${trx.expiration}Z`) / 1000);
}

function level(l) {
  return { actor: String(l.actor), permission: String(l.permission) };
}

function actionsOf(trx) {
  return trx.actions.map((a) => ({ account: a.account, name: a.name, authorization: a.authorization.map(level), hex_data: a.data }));
}

// Whether the levels satisfy every authorization the transaction declares,
// as the chain's check_transaction_authorization decides it.
function authorized(ctx, trx, levels) {
  const actions = actionsOf(trx);
  try {
    checkDeclaredAuthorizations(ctx.state, actions, (act) => ctx.node.contract('eosio').abi.decode(act.name, act.hex_data));
  } catch {
    return false;
  }
  const checker = new AuthorityChecker(ctx.state, [], levels);
  return actions.every((a) => a.authorization.every((l) => checker.satisfiedLevel(l)));
}

function propose(ctx, data) {
  ctx.requireAuth(data.proposer);
  const hex = packedTransaction(ctx.action.hex_data, data.requested.length);
  const trx = unpackTransaction(ctx, hex);
  assertMessage(expirationSec(trx) >= nowSec(ctx), 'transaction expired');
  assertMessage(trx.context_free_actions.length === 0, 'not allowed to `propose` a transaction with context-free actions');
  const table = proposals(ctx, data.proposer);
  assertMessage(!table.get(data.proposal_name), 'proposal with the same name exists');
  assertMessage(authorized(ctx, trx, data.requested.map(level)), 'transaction authorization failed');
  table.set({ proposal_name: data.proposal_name, packed_transaction: hex, earliest_exec_time: null });
  approvals(ctx, data.proposer).set({
    version: APPROVALS_VERSION,
    proposal_name: data.proposal_name,
    requested_approvals: data.requested.map((l) => ({ level: level(l), time: timeText(0) })),
    provided_approvals: [],
  });
  ctx.touchRam(data.proposer);
}

function sameLevel(a, b) {
  return a.actor === b.actor && a.permission === b.permission;
}

// The provided approvals that still count: not given before the approver
// invalidated its approvals.
function validApprovals(ctx, row) {
  return row.provided_approvals.filter((a) => {
    const hex = ctx.state.row(CODE, nameKey(CODE), 'invals', nameKey(a.level.actor));
    return !hex || Date.parse(`${ctx.abi.decode('invalidation', hex).last_invalidation_time}Z`) < Date.parse(`${a.time}Z`);
  }).map((a) => level(a.level));
}

// The earliest time to exec is set once the approvals satisfy the
// transaction, and cleared when they no longer do.
function updateEarliestExec(ctx, proposer, name, prop, wasAuthorized) {
  const row = found(approvals(ctx, proposer).get(name));
  const now = authorized(ctx, unpackTransaction(ctx, prop.packed_transaction), validApprovals(ctx, row));
  if (now === wasAuthorized) return;
  proposals(ctx, proposer).set({ ...prop, earliest_exec_time: now ? timeText(ctx.timeMs) : null });
}

function approve(ctx, data) {
  const approver = level(data.level);
  ctx.requireLevel(approver);
  const prop = found(proposals(ctx, data.proposer).get(data.proposal_name));
  if (data.proposal_hash !== null && data.proposal_hash !== undefined) {
    const hash = Checksum256.hash(Buffer.from(prop.packed_transaction, 'hex')).hexString;
    if (hash !== String(data.proposal_hash).toLowerCase()) fail('crypto_api_exception', 'hash mismatch');
  }
  const table = approvals(ctx, data.proposer);
  const row = found(table.get(data.proposal_name));
  const at = row.requested_approvals.findIndex((a) => sameLevel(level(a.level), approver));
  assertMessage(at >= 0, 'approval is not on the list of requested approvals');
  table.set({
    ...row,
    requested_approvals: row.requested_approvals.filter((_, i) => i !== at),
    provided_approvals: [...row.provided_approvals, { level: approver, time: timeText(ctx.timeMs) }],
  });
  updateEarliestExec(ctx, data.proposer, data.proposal_name, prop, prop.earliest_exec_time !== null);
  ctx.touchRam(data.proposer);
}

function unapprove(ctx, data) {
  const approver = level(data.level);
  ctx.requireLevel(approver);
  const table = approvals(ctx, data.proposer);
  const row = found(table.get(data.proposal_name));
  const at = row.provided_approvals.findIndex((a) => sameLevel(level(a.level), approver));
  assertMessage(at >= 0, 'no approval previously granted');
  table.set({
    ...row,
    requested_approvals: [...row.requested_approvals, { level: approver, time: timeText(ctx.timeMs) }],
    provided_approvals: row.provided_approvals.filter((_, i) => i !== at),
  });
  const prop = found(proposals(ctx, data.proposer).get(data.proposal_name));
  updateEarliestExec(ctx, data.proposer, data.proposal_name, prop, prop.earliest_exec_time !== null);
  ctx.touchRam(data.proposer);
}

function exec(ctx, data) {
  ctx.requireAuth(data.executer);
  const props = proposals(ctx, data.proposer);
  const prop = found(props.get(data.proposal_name));
  const trx = unpackTransaction(ctx, prop.packed_transaction);
  assertMessage(expirationSec(trx) >= nowSec(ctx), 'transaction expired');
  assertMessage(trx.context_free_actions.length === 0, 'not allowed to `exec` a transaction with context-free actions');
  const table = approvals(ctx, data.proposer);
  const row = found(table.get(data.proposal_name));
  const levels = validApprovals(ctx, row);
  table.remove(data.proposal_name);
  assertMessage(authorized(ctx, trx, levels), 'transaction authorization failed');
  assertMessage(prop.earliest_exec_time !== null && Date.parse(`${prop.earliest_exec_time}Z`) <= ctx.timeMs, 'too early to execute');
  for (const act of actionsOf(trx)) ctx.inline(act);
  props.remove(data.proposal_name);
  ctx.touchRam(data.proposer);
}

function cancel(ctx, data) {
  ctx.requireAuth(data.canceler);
  const props = proposals(ctx, data.proposer);
  const prop = found(props.get(data.proposal_name));
  if (data.canceler !== data.proposer) {
    assertMessage(expirationSec(unpackTransaction(ctx, prop.packed_transaction)) < nowSec(ctx), 'cannot cancel until expiration');
  }
  props.remove(data.proposal_name);
  const table = approvals(ctx, data.proposer);
  found(table.get(data.proposal_name));
  table.remove(data.proposal_name);
  ctx.touchRam(data.proposer);
}

// Approvals the account gave before now no longer count.
function invalidate(ctx, data) {
  ctx.requireAuth(data.account);
  const row = { account: data.account, last_invalidation_time: timeText(ctx.timeMs) };
  ctx.state.setRow(CODE, nameKey(CODE), 'invals', nameKey(data.account), ctx.abi.encode('invalidation', row).hexString, data.account);
  ctx.touchRam(data.account);
}

module.exports = {
  CODE,
  actions: {
    propose, approve, unapprove, exec, cancel, invalidate,
  },
};
