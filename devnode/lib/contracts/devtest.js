'use strict';
// A small contract for trying out traces: actions that print to the
// console, return values (typed by the ABI's action_results), send an
// inline action and keep a table, and one that always refuses.
const { assertMessage } = require('../errors');
const { nameKey } = require('../names');

const CODE = 'devtest';
const SCOPE = nameKey(CODE);

function greet(ctx, data) {
  ctx.requireAuth(data.user);
  ctx.print(`hello, ${data.user}: ${data.text}\n`);
  ctx.returnValue(`hello, ${data.user}`);
}

function calc(ctx, data) {
  ctx.requireAuth(data.user);
  const a = BigInt(data.a);
  const b = BigInt(data.b);
  ctx.print(`${a} + ${b} = ${a + b}; ${a} * ${b} = ${a * b}\n`);
  ctx.returnValue({ sum: (a + b).toString(), product: (a * b).toString() });
}

// Records the memo through an inline action the contract sends with its
// own authority (its active permission lists devtest@eosio.code).
function notify(ctx, data) {
  ctx.requireAuth(data.user);
  ctx.print(`notify ${data.user}: ${data.memo}\n`);
  ctx.inline({ account: CODE, name: 'record', authorization: [{ actor: CODE, permission: 'active' }] },
    { user: data.user, memo: data.memo });
}

function record(ctx, data) {
  ctx.requireAuth(CODE);
  const rows = ctx.state.table(CODE, SCOPE, 'records');
  const id = rows ? BigInt(rows.size) : 0n;
  ctx.state.setRow(CODE, SCOPE, 'records', id, ctx.abi.encode('entry', { id: id.toString(), user: data.user, memo: data.memo }).hexString);
  ctx.print(`record ${id}: ${data.memo}\n`);
  ctx.returnValue(id.toString());
}

function fail(ctx, data) {
  ctx.requireAuth(data.user);
  ctx.print('about to refuse\n');
  assertMessage(false, data.message);
}

module.exports = {
  CODE, actions: { greet, calc, notify, record, fail },
};
