'use strict';
// The system contract's resource rules: a new account gets a RAM gift and
// must be bought the rest of its RAM in the same transaction; buyrambytes
// and delegatebw pay in the core token through eosio.token, so a short
// balance is refused by the token contract as on a real chain.
const { Asset } = require('@wharfkit/antelope');
const system = require('./system');
const { freshResources } = require('./resources');
const { assertMessage, fail } = require('../errors');

const CORE_SYMBOL = Asset.Symbol.from('4,SYS');
const RAM_ACCOUNT = 'eosio.ram';
const STAKE_ACCOUNT = 'eosio.stake';

// RAM has a fixed price here: 0.0001 SYS a byte.
function ramPrice(bytes) {
  return Asset.fromUnits(bytes, CORE_SYMBOL);
}

function payCore(ctx, from, to, quantity, memo) {
  ctx.inline({ account: 'eosio.token', name: 'transfer', authorization: [{ actor: from, permission: 'active' }] },
    { from, to, quantity: quantity.toString(), memo });
}

function newaccount(ctx, data) {
  system.newaccount(ctx, data);
  ctx.state.setResources(data.name, freshResources());
  ctx.touchRam(data.name);
}

function updateauth(ctx, data) {
  system.updateauth(ctx, data);
  ctx.touchRam(data.account);
}

function receiverOf(ctx, name) {
  const account = ctx.state.account(name);
  if (!account) fail('action_validate_exception', `account ${name} does not exist`);
  return account;
}

function buyrambytes(ctx, data) {
  ctx.requireAuth(data.payer);
  const receiver = receiverOf(ctx, data.receiver);
  const bytes = Number(data.bytes);
  assertMessage(bytes > 0, 'must purchase a positive amount');
  payCore(ctx, data.payer, RAM_ACCOUNT, ramPrice(bytes), 'buy ram');
  if (receiver.resources) {
    ctx.state.setResources(receiver.name, { ...receiver.resources, ramBytes: receiver.resources.ramBytes + bytes });
  }
}

function coreUnits(text) {
  const asset = Asset.from(text);
  assertMessage(asset.symbol.equals(CORE_SYMBOL), 'comparison of assets with different symbols is not allowed');
  return BigInt(asset.units.toString());
}

function delegatebw(ctx, data) {
  ctx.requireAuth(data.from);
  const net = coreUnits(data.stake_net_quantity);
  const cpu = coreUnits(data.stake_cpu_quantity);
  assertMessage(net >= 0n && cpu >= 0n && net + cpu > 0n, 'must stake a positive amount');
  assertMessage(!data.transfer || data.from !== data.receiver, 'cannot use transfer flag if delegating to self');
  const receiver = ctx.state.account(data.receiver);
  assertMessage(receiver, 'can only delegate resources to an existing account');
  payCore(ctx, data.from, STAKE_ACCOUNT, Asset.fromUnits((net + cpu).toString(), CORE_SYMBOL), 'stake bandwidth');
  if (!receiver.resources) return;
  const own = data.transfer || data.from === data.receiver;
  const r = receiver.resources;
  ctx.state.setResources(receiver.name, {
    ...r,
    netUnits: r.netUnits + net,
    cpuUnits: r.cpuUnits + cpu,
    selfNetUnits: own ? r.selfNetUnits + net : r.selfNetUnits,
    selfCpuUnits: own ? r.selfCpuUnits + cpu : r.selfCpuUnits,
  });
}

module.exports = {
  newaccount, updateauth, buyrambytes, delegatebw, CORE_SYMBOL, RAM_ACCOUNT, STAKE_ACCOUNT,
};
