'use strict';
// The system contract's resource rules: a new account gets a RAM gift and
// must be bought the rest of its RAM in the same transaction; buyrambytes
// and delegatebw pay in the core token through eosio.token, so a short
// balance is refused by the token contract as on a real chain. The core
// token is the node's: ctx.coreSymbol.
const { Asset } = require('@wharfkit/antelope');
const system = require('./system');
const code = require('./code');
const { freshResources } = require('./resources');
const { assertMessage, fail } = require('../errors');
const { nameKey } = require('../names');

const DEFAULT_CORE_SYMBOL = '4,SYS';
const RAM_ACCOUNT = 'eosio.ram';
const STAKE_ACCOUNT = 'eosio.stake';

// The system contract's RAM market, table rammarket (scope eosio, one row
// keyed by the RAMCORE symbol) as the system contract declares it. Its
// quote connector holds the core token, which is how clients learn the
// core symbol.
const RAM_MARKET_ABI = {
  structs: [
    { name: 'connector', base: '', fields: [{ name: 'balance', type: 'asset' }, { name: 'weight', type: 'float64' }] },
    {
      name: 'exchange_state',
      base: '',
      fields: [{ name: 'supply', type: 'asset' }, { name: 'base', type: 'connector' }, { name: 'quote', type: 'connector' }],
    },
  ],
  tables: [{ name: 'rammarket', index_type: 'i64', key_names: [], key_types: [], type: 'exchange_state' }],
};
const RAM_CORE = Asset.Symbol.from('4,RAMCORE');
const RAM_SYMBOL = Asset.Symbol.from('0,RAM');
// 64 GiB of RAM for sale and a thousandth of the genesis issue against it,
// as the system contract's init sets the market up.
const RAM_FOR_SALE = 68719476736n;
const RAM_MARKET_QUOTE_WHOLE = 1000000n;

// RAM has a fixed price here: one smallest unit of the core token a byte
// (0.0001 SYS). The market row records what is sold but sets no price.
function ramPrice(bytes, coreSymbol) {
  return Asset.fromUnits(bytes, coreSymbol);
}

function wholeTokens(whole, symbol) {
  return Asset.fromUnits((whole * 10n ** BigInt(symbol.precision)).toString(), symbol);
}

function ramMarket(state, abi) {
  const key = BigInt(RAM_CORE.value.toString());
  return {
    get: () => abi.decode('exchange_state', state.row('eosio', nameKey('eosio'), 'rammarket', key)),
    set: (row) => state.setRow('eosio', nameKey('eosio'), 'rammarket', key, abi.encode('exchange_state', row).hexString),
  };
}

function openRamMarket(state, abi, coreSymbol) {
  ramMarket(state, abi).set({
    supply: wholeTokens(10000000000n, RAM_CORE).toString(),
    base: { balance: Asset.fromUnits(RAM_FOR_SALE.toString(), RAM_SYMBOL).toString(), weight: 0.5 },
    quote: { balance: wholeTokens(RAM_MARKET_QUOTE_WHOLE, coreSymbol).toString(), weight: 0.5 },
  });
}

function recordRamSale(ctx, bytes, paid) {
  const market = ramMarket(ctx.state, ctx.abi);
  const row = market.get();
  const units = (asset) => BigInt(Asset.from(asset).units.toString());
  market.set({
    ...row,
    base: { ...row.base, balance: Asset.fromUnits((units(row.base.balance) - BigInt(bytes)).toString(), RAM_SYMBOL).toString() },
    quote: { ...row.quote, balance: Asset.fromUnits((units(row.quote.balance) + units(paid)).toString(), ctx.coreSymbol).toString() },
  });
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

// The permission actions change what the account is billed for.
const billed = (action) => (ctx, data) => {
  action(ctx, data);
  ctx.touchRam(data.account);
};
const updateauth = billed(system.updateauth);
const deleteauth = billed(system.deleteauth);
const linkauth = billed(system.linkauth);
const unlinkauth = billed(system.unlinkauth);
const setcode = billed(code.setcode);
const setabi = billed(code.setabi);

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
  const price = ramPrice(bytes, ctx.coreSymbol);
  payCore(ctx, data.payer, RAM_ACCOUNT, price, 'buy ram');
  recordRamSale(ctx, bytes, price);
  if (receiver.resources) {
    ctx.state.setResources(receiver.name, { ...receiver.resources, ramBytes: receiver.resources.ramBytes + bytes });
  }
}

function coreUnits(ctx, text) {
  const asset = Asset.from(text);
  assertMessage(asset.symbol.equals(ctx.coreSymbol), 'comparison of assets with different symbols is not allowed');
  return BigInt(asset.units.toString());
}

function delegatebw(ctx, data) {
  ctx.requireAuth(data.from);
  const net = coreUnits(ctx, data.stake_net_quantity);
  const cpu = coreUnits(ctx, data.stake_cpu_quantity);
  assertMessage(net >= 0n && cpu >= 0n && net + cpu > 0n, 'must stake a positive amount');
  assertMessage(!data.transfer || data.from !== data.receiver, 'cannot use transfer flag if delegating to self');
  const receiver = ctx.state.account(data.receiver);
  assertMessage(receiver, 'can only delegate resources to an existing account');
  payCore(ctx, data.from, STAKE_ACCOUNT, Asset.fromUnits((net + cpu).toString(), ctx.coreSymbol), 'stake bandwidth');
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
  newaccount, updateauth, deleteauth, linkauth, unlinkauth, setcode, setabi, buyrambytes, delegatebw, openRamMarket, wholeTokens,
  DEFAULT_CORE_SYMBOL, RAM_MARKET_ABI, RAM_ACCOUNT, STAKE_ACCOUNT,
};
