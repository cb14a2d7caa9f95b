'use strict';
// The token contract: create, issue and transfer, with the balances in table
// "accounts" (scope: owner) and the supply in table "stat" (scope: symbol
// code), both keyed by the symbol code, as the standard token contract keeps
// them.
const { Asset } = require('@wharfkit/antelope');
const { assertMessage } = require('../errors');
const { nameKey } = require('../names');

const CODE = 'eosio.token';
const MAX_AMOUNT = (1n << 62n) - 1n;

function parse(text) {
  const asset = Asset.from(text);
  return { units: BigInt(asset.units.toString()), symbol: asset.symbol, code: asset.symbol.name };
}

function format(units, symbol) {
  return Asset.fromUnits(units.toString(), symbol).toString();
}

function symbolKey(code) {
  return BigInt(Asset.SymbolCode.from(code).value.toString());
}

function validSymbol(symbol) {
  return /^[A-Z]{1,7}$/.test(symbol.name) && symbol.precision <= 18;
}

function validAmount(asset) {
  return asset.units >= -MAX_AMOUNT && asset.units <= MAX_AMOUNT && validSymbol(asset.symbol);
}

function sameSymbol(a, b) {
  return a.code === b.code && a.symbol.precision === b.symbol.precision;
}

function memoFits(memo) {
  return Buffer.byteLength(memo, 'utf8') <= 256;
}

class TokenTables {
  constructor(ctx) {
    this.state = ctx.state;
    this.abi = ctx.abi;
  }

  stat(code) {
    const hex = this.state.row(CODE, symbolKey(code), 'stat', symbolKey(code));
    return hex ? this.abi.decode('currency_stats', hex) : null;
  }

  setStat(code, stat) {
    this.state.setRow(CODE, symbolKey(code), 'stat', symbolKey(code), this.abi.encode('currency_stats', stat).hexString);
  }

  balance(owner, code) {
    const hex = this.state.row(CODE, nameKey(owner), 'accounts', symbolKey(code));
    return hex ? parse(this.abi.decode('account', hex).balance) : null;
  }

  setBalance(owner, units, symbol) {
    const row = { balance: format(units, symbol) };
    this.state.setRow(CODE, nameKey(owner), 'accounts', symbolKey(symbol.name), this.abi.encode('account', row).hexString);
  }

  add(owner, asset) {
    const current = this.balance(owner, asset.code);
    this.setBalance(owner, (current ? current.units : 0n) + asset.units, asset.symbol);
  }

  subtract(owner, asset) {
    const current = this.balance(owner, asset.code);
    assertMessage(current, 'no balance object found');
    assertMessage(current.units >= asset.units, 'overdrawn balance');
    this.setBalance(owner, current.units - asset.units, asset.symbol);
  }
}

function create(ctx, data) {
  ctx.requireAuth(CODE);
  const max = parse(data.maximum_supply);
  assertMessage(validSymbol(max.symbol), 'invalid symbol name');
  assertMessage(validAmount(max), 'invalid supply');
  assertMessage(max.units > 0n, 'max-supply must be positive');
  const tables = new TokenTables(ctx);
  assertMessage(!tables.stat(max.code), 'token with symbol already exists');
  tables.setStat(max.code, { supply: format(0n, max.symbol), max_supply: data.maximum_supply, issuer: data.issuer });
}

function issue(ctx, data) {
  const quantity = parse(data.quantity);
  assertMessage(validSymbol(quantity.symbol), 'invalid symbol name');
  assertMessage(memoFits(data.memo), 'memo has more than 256 bytes');
  const tables = new TokenTables(ctx);
  const stat = tables.stat(quantity.code);
  assertMessage(stat, 'token with symbol does not exist, create token before issue');
  ctx.requireAuth(stat.issuer);
  assertMessage(data.to === stat.issuer, 'tokens can only be issued to issuer account');
  assertMessage(validAmount(quantity), 'invalid quantity');
  assertMessage(quantity.units > 0n, 'must issue positive quantity');
  const supply = parse(stat.supply);
  const max = parse(stat.max_supply);
  assertMessage(sameSymbol(quantity, supply), 'symbol precision mismatch');
  assertMessage(quantity.units <= max.units - supply.units, 'quantity exceeds available supply');
  tables.setStat(quantity.code, { ...stat, supply: format(supply.units + quantity.units, supply.symbol) });
  tables.add(stat.issuer, quantity);
}

function transfer(ctx, data) {
  assertMessage(data.from !== data.to, 'cannot transfer to self');
  ctx.requireAuth(data.from);
  assertMessage(ctx.state.account(data.to), 'to account does not exist');
  const quantity = parse(data.quantity);
  const tables = new TokenTables(ctx);
  const stat = validSymbol(quantity.symbol) ? tables.stat(quantity.code) : null;
  assertMessage(stat, 'unable to find key');
  assertMessage(validAmount(quantity), 'invalid quantity');
  assertMessage(quantity.units > 0n, 'must transfer positive quantity');
  assertMessage(sameSymbol(quantity, parse(stat.supply)), 'symbol precision mismatch');
  assertMessage(memoFits(data.memo), 'memo has more than 256 bytes');
  tables.subtract(data.from, quantity);
  tables.add(data.to, quantity);
}

module.exports = { create, issue, transfer, CODE };
